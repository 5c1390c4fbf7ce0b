// White-box: the language a wizard opens in is the host's $LANGUAGE as Init left it reachable.
#include "frame/HostLanguage.h"

#include <gtest/gtest.h>

#include "FakeHost.h"

extern "C" void __cdecl Init(HWND, int, wchar_t*, stack_t**, extra_parameters*);

using fakehost::FakeHost;

namespace {

TEST(HostLanguage, IsTheLanguageVariableReadWhenAsked) {
    for (int size : {1024, 8192}) {
        SCOPED_TRACE(size);
        FakeHost host(size);
        host.SetVariable(FakeHost::LANGUAGE - 1, u"1033");  // $EXEDIR: never the language
        host.Call(&Init);
        EXPECT_EQ(std::u16string(zandor::HostLanguage().tag), u"zh-CN");
        host.SetVariable(FakeHost::LANGUAGE, u"1033");  // set by the script after Init
        EXPECT_EQ(std::u16string(zandor::HostLanguage().tag), u"en-US");
        host.SetVariable(FakeHost::LANGUAGE, u"1036");
        EXPECT_EQ(std::u16string(zandor::HostLanguage().tag), u"zh-CN");
    }
}

}  // namespace
