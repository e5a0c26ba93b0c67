#include "presentation/LinkUrl.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

struct LinkCase
{
    const char* target;
    const char* url; // empty: not opened
};

class LinkUrlTest : public testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkUrlTest, OpensWebAndMailAddressesOnly)
{
    const std::optional<QUrl> url = LinkUrl(QString::fromUtf8(GetParam().target));
    // An absent result is compared as an empty string, so a case whose url is empty expects
    // LinkUrl to return nothing.
    EXPECT_EQ(url ? url->toString().toStdString() : std::string(), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkUrlTest,
                         testing::Values(LinkCase{"http://www.example.com", "http://www.example.com"},
                                         LinkCase{"www.example.com/page", "http://www.example.com/page"},
                                         LinkCase{"https://example.com/a?b=c", "https://example.com/a?b=c"},
                                         LinkCase{"MAILTO:jane@example.com", "mailto:jane@example.com"},
                                         LinkCase{"ftp://files.example.com", "ftp://files.example.com"},
                                         LinkCase{"", ""}, LinkCase{"mailto:", ""},
                                         LinkCase{"file:///bin/sh", ""}, LinkCase{"/usr/bin/xterm", ""},
                                         LinkCase{"javascript://alert(1)", ""},
                                         LinkCase{"smb://server/share", ""}));

} // namespace
} // namespace vantro
