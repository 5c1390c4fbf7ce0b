; Mark / Kept: whether the code between them left every register and the stack as it found
; them. Kept writes one line to $Result: the label, each changed register, and what replaced
; the marker on top of the stack.
!ifndef REGISTERS_NSH
!define REGISTERS_NSH
Var Line

!macro Mark
    StrCpy $0 "r0"
    StrCpy $1 "r1"
    StrCpy $2 "r2"
    StrCpy $3 "r3"
    StrCpy $4 "r4"
    StrCpy $5 "r5"
    StrCpy $6 "r6"
    StrCpy $7 "r7"
    StrCpy $8 "r8"
    StrCpy $9 "r9"
    StrCpy $R0 "R0"
    StrCpy $R1 "R1"
    StrCpy $R2 "R2"
    StrCpy $R3 "R3"
    StrCpy $R4 "R4"
    StrCpy $R5 "R5"
    StrCpy $R6 "R6"
    StrCpy $R7 "R7"
    StrCpy $R8 "R8"
    StrCpy $R9 "R9"
    Push "marker"
!macroend

!macro Kept label
    StrCpy $Line "${label}:"
    ${IfThen} $0 != "r0" ${|} StrCpy $Line "$Line $$0" ${|}
    ${IfThen} $1 != "r1" ${|} StrCpy $Line "$Line $$1" ${|}
    ${IfThen} $2 != "r2" ${|} StrCpy $Line "$Line $$2" ${|}
    ${IfThen} $3 != "r3" ${|} StrCpy $Line "$Line $$3" ${|}
    ${IfThen} $4 != "r4" ${|} StrCpy $Line "$Line $$4" ${|}
    ${IfThen} $5 != "r5" ${|} StrCpy $Line "$Line $$5" ${|}
    ${IfThen} $6 != "r6" ${|} StrCpy $Line "$Line $$6" ${|}
    ${IfThen} $7 != "r7" ${|} StrCpy $Line "$Line $$7" ${|}
    ${IfThen} $8 != "r8" ${|} StrCpy $Line "$Line $$8" ${|}
    ${IfThen} $9 != "r9" ${|} StrCpy $Line "$Line $$9" ${|}
    ${IfThen} $R0 != "R0" ${|} StrCpy $Line "$Line $$R0" ${|}
    ${IfThen} $R1 != "R1" ${|} StrCpy $Line "$Line $$R1" ${|}
    ${IfThen} $R2 != "R2" ${|} StrCpy $Line "$Line $$R2" ${|}
    ${IfThen} $R3 != "R3" ${|} StrCpy $Line "$Line $$R3" ${|}
    ${IfThen} $R4 != "R4" ${|} StrCpy $Line "$Line $$R4" ${|}
    ${IfThen} $R5 != "R5" ${|} StrCpy $Line "$Line $$R5" ${|}
    ${IfThen} $R6 != "R6" ${|} StrCpy $Line "$Line $$R6" ${|}
    ${IfThen} $R7 != "R7" ${|} StrCpy $Line "$Line $$R7" ${|}
    ${IfThen} $R8 != "R8" ${|} StrCpy $Line "$Line $$R8" ${|}
    ${IfThen} $R9 != "R9" ${|} StrCpy $Line "$Line $$R9" ${|}
    Pop $0
    ${IfThen} $0 != "marker" ${|} StrCpy $Line "$Line stack:$0" ${|}
    FileWriteUTF16LE $Result "$Line$\n"
!macroend
!endif
