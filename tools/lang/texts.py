#!/usr/bin/env python3
"""Checks the language tables and writes what the build takes from them.

usage: texts.py --ids IDS --dir TABLES --product NAME [--company NAME]
                [--header OUT.h --source OUT.cpp] [--json OUT.json] [--cmake OUT.cmake]

IDS lists every text id with the names in braces that are filled in when the text is shown. TABLES holds one file per language, named by its tag
(zh-CN.txt, en-US.txt): a line "langid = N" with the Windows LANGID, then "id = text" lines;
"#" starts a comment line. zh-CN is required: it is the default and the fallback. The check
fails on a table that lacks an id, names an id IDS does not list, uses a name in braces that
is neither {product}, {company} nor one of the id's own, or does not use each of the id's own
exactly once. With --header/--source it writes the texts as C++ tables (the default language
first); with --json the texts by language and id, for the skin packer's check of the layouts;
with --cmake the languages and their LANGIDs. Standard library only.
"""
import argparse
import json
import os
import re
import sys

DEFAULT_LANGUAGE = "zh-CN"
BUILD_NAMES = ("product", "company")
TAG = re.compile(r"^[a-z]{2}-[A-Z]{2}$")
ID = re.compile(r"^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+$")
BRACED = re.compile(r"\{([^{}]*)\}")
MAX_TEXT = 200  # units: every place that shows a text holds a line, not a page


class TextError(Exception):
    pass


def read_ids(path):
    """{id: names filled in when shown} in file order."""
    ids = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            where = f"{path}:{number}"
            if not ID.match(fields[0]):
                raise TextError(f"{where}: expected 'id [{{name}} ...]' with a dotted id")
            names = []
            for field in fields[1:]:
                m = re.fullmatch(r"\{([a-z]+)\}", field)
                if not m or m.group(1) in BUILD_NAMES:
                    raise TextError(f"{where}: {field} is no name to fill in when shown")
                names.append(m.group(1))
            if fields[0] in ids:
                raise TextError(f"{where}: {fields[0]} is listed twice")
            ids[fields[0]] = names
    return ids


def read_table(path):
    """(langid, {id: text}) of one table file; syntax faults raise TextError."""
    langid, texts = None, {}
    with open(path, encoding="utf-8-sig") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            where = f"{os.path.basename(path)}:{number}"
            key, sep, value = line.partition("=")
            key, value = key.strip(), value.strip()
            if not sep or not key:
                raise TextError(f"{where}: expected 'id = text'")
            if key == "langid":
                if not value.isdigit() or not 0 < int(value) < 0x10000:
                    raise TextError(f"{where}: langid is a LANGID between 1 and 65535")
                langid = int(value)
                continue
            if key in texts:
                raise TextError(f"{where}: {key} appears twice")
            texts[key] = value
    if langid is None:
        raise TextError(f"{os.path.basename(path)}: no 'langid = N' line")
    return langid, texts


def check_table(tag, texts, ids):
    """Every fault of one table, as lines that name the table and the id."""
    problems = []
    for key in ids:
        if key not in texts:
            problems.append(f"{tag}: {key} is missing")
    for key, text in texts.items():
        if key not in ids:
            problems.append(f"{tag}: {key} is no text id")
            continue
        if not text:
            problems.append(f"{tag}: {key} is empty")
        if len(text) > MAX_TEXT:
            problems.append(f"{tag}: {key} is longer than {MAX_TEXT} characters")
        if any(ord(c) < 0x20 for c in text):
            problems.append(f"{tag}: {key} holds a control character")
        own = ids[key]
        used = BRACED.findall(text)
        for name in used:
            if name not in BUILD_NAMES and name not in own:
                problems.append(f"{tag}: {key} uses {{{name}}}, which nothing fills in")
        for name in own:
            if used.count(name) != 1:
                problems.append(f"{tag}: {key} must use {{{name}}} once")
        if "$(" in text:
            problems.append(f"{tag}: {key} holds '$(', which layouts take for a text id")
    return problems


def read_tables(folder, ids):
    """{tag: (langid, texts)} with the default language first; every fault raises at once."""
    if not os.path.isdir(folder):
        raise TextError(f"{folder}: no such language folder")
    tables, problems = {}, []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".txt") and n != "ids.txt")
    for name in names:
        tag = name[:-4]
        if not TAG.match(tag):
            problems.append(f"{name}: a table is named by its language tag, like en-US.txt")
            continue
        try:
            langid, texts = read_table(os.path.join(folder, name))
        except TextError as e:
            problems.append(str(e))
            continue
        problems += check_table(tag, texts, ids)
        tables[tag] = (langid, texts)
    if DEFAULT_LANGUAGE not in tables and not any(p.startswith(DEFAULT_LANGUAGE) for p in problems):
        problems.append(f"{folder}: no {DEFAULT_LANGUAGE}.txt, the default table")
    seen = {}
    for tag, (langid, _) in tables.items():
        if langid in seen:
            problems.append(f"{tag}: langid {langid} is {seen[langid]}'s too")
        seen[langid] = tag
    if problems:
        raise TextError("\n".join(problems))
    order = [DEFAULT_LANGUAGE] + [t for t in tables if t != DEFAULT_LANGUAGE]
    return {t: tables[t] for t in order}


def check_build_name(label, value):
    if not value.strip() or value != value.strip():
        raise TextError(f"{label} must be a name without spaces at its ends (got '{value}')")
    if any(ord(c) < 0x20 for c in value) or "{" in value or "}" in value or "$(" in value:
        raise TextError(f"{label} may not hold control characters, braces or '$(' (got '{value}')")
    if len(value) > 40:
        raise TextError(f"{label} may have at most 40 characters (got {len(value)})")


def fill(text, product, company):
    return text.replace("{product}", product).replace("{company}", company)


def camel(key):
    return "".join(part.capitalize() for piece in key.split(".") for part in piece.split("_"))


def cpp_literal(text):
    out = []
    for c in text:
        if c in '\\"':
            out.append("\\" + c)
        elif ord(c) < 0x80:
            out.append(c)
        elif ord(c) < 0x10000:
            out.append(f"\\u{ord(c):04X}")
        else:
            out.append(f"\\U{ord(c):08X}")
    return 'u"' + "".join(out) + '"'


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def cpp_outputs(ids, tables, product, company):
    code = list(ids)
    header = ["// Written by tools/lang/texts.py from the language tables; do not edit.",
              "#pragma once", "", "namespace zandor {", "",
              "enum class TextId : int {"]
    header += [f"    {camel(k)}," for k in code]
    header += ["};", f"constexpr int kTextCount = {len(code)};",
               f"constexpr int kLanguageCount = {len(tables)};", "",
               "// The ids as the tables and layouts write them, in TextId order.",
               "extern const char* const kTextIdNames[kTextCount];", "",
               "}  // namespace zandor", ""]
    source = ["// Written by tools/lang/texts.py from the language tables; do not edit.",
              '#include "frame/Language.h"', "", "namespace zandor {", "",
              "const char* const kTextIdNames[kTextCount] = {"]
    source += [f'    "{k}",' for k in code]
    source += ["};", "", "const LanguageTable kLanguageTables[kLanguageCount] = {"]
    for tag, (langid, texts) in tables.items():
        source.append(f"    {{{langid}, {cpp_literal(tag)}, {{")
        source += [f"        {cpp_literal(fill(texts[k], product, company))}," for k in code]
        source.append("    }},")
    source += ["};", "", "}  // namespace zandor", ""]
    return "\n".join(header), "\n".join(source)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--ids", required=True)
    ap.add_argument("--dir", required=True)
    ap.add_argument("--product", required=True)
    ap.add_argument("--company", default="")
    ap.add_argument("--header")
    ap.add_argument("--source")
    ap.add_argument("--json")
    ap.add_argument("--cmake")
    args = ap.parse_args(argv)
    try:
        check_build_name("ZANDOR_PRODUCT_NAME", args.product)
        if args.company:
            check_build_name("ZANDOR_COMPANY_NAME", args.company)
        ids = read_ids(args.ids)
        tables = read_tables(args.dir, ids)
    except (TextError, OSError) as e:
        print(f"language tables: {e}".replace("\n", "\nlanguage tables: "), file=sys.stderr)
        return 1
    if args.header and args.source:
        header, source = cpp_outputs(ids, tables, args.product, args.company)
        write_if_changed(args.header, header)
        write_if_changed(args.source, source)
    if args.json:
        data = {tag: {k: fill(t, args.product, args.company) for k, t in texts.items()}
                for tag, (_, texts) in tables.items()}
        write_if_changed(args.json, json.dumps(data, ensure_ascii=False, indent=1) + "\n")
    if args.cmake:
        lines = [f"set(ZANDOR_LANGUAGE_TAGS {' '.join(tables)})"]
        lines += [f"set(ZANDOR_LANGID_{tag} {langid})" for tag, (langid, _) in tables.items()]
        write_if_changed(args.cmake, "\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
