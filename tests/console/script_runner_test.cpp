#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/console_session.h"
#include "console/line_reader.h"
#include "console/script_runner.h"
#include "console/text_style.h"
#include "session/host_session.h"

namespace devhost {

namespace {

struct ScriptCase {
    std::string script;
    /// What the runner reports; empty when every line holds.
    std::string failure;
    std::string library = TAVRIN_PLUGIN_LIBRARY;
};

class ScriptRunnerTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRunnerTest, StopsAtTheFirstFailingLineNamingItAndWhatWasSeen)
{
    std::ostringstream out;
    std::ostringstream failures;
    HostSession host(GetParam().library);
    ConsoleSession session(host, out, TextStyle(false));
    std::istringstream script(GetParam().script);
    LineReader lines(script, session.output(), false);
    const bool passed = ScriptRunner(session, failures).run(lines, "test.devhost");
    EXPECT_EQ(passed, GetParam().failure.empty());
    EXPECT_EQ(failures.str(), GetParam().failure);
    // Nothing after the failing line ran.
    EXPECT_EQ(out.str().find("after"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRunnerTest,
    testing::Values(
        ScriptCase{"/tavrin\nclose Steve\nexpect-message Steve §c表单已取消\nexpect-error-message Steve §c表单已取消\n"
                   "rule after",
                   "test.devhost:4: Steve's last message came as an ordinary message, not as an error\n"},
        ScriptCase{"/tavrin\nexpect-message Steve §a正在\nrule after",
                   "test.devhost:2: Steve's last message: expected \"§a正在\", saw \"§a正在打开Tavrin\"\n"},
        ScriptCase{
            "/tavrin\nset Steve 死亡不掉落 2\nsubmit Steve\nexpect-message Steve §l§6━━━ 本次变更内容 ━━━\\n§a✓\n",
            "test.devhost:4: Steve's last message: expected \"§l§6━━━ 本次变更内容 ━━━\\n§a✓\", saw "
            "\"§l§6━━━ 本次变更内容 ━━━\\n§e死亡不掉落§r: §3→ §a开启\\n§a✓ 1 项设置已成功应用！\"\n"},
        ScriptCase{"expect-message-contains Steve 表单\nrule after", "test.devhost:1: Steve has received no message\n"},
        ScriptCase{"expect-rule keepinventory true\nrule after",
                   "test.devhost:1: rule keepinventory: expected \"true\", saw \"false\"\n"},
        ScriptCase{"console difficulty h\nexpect-difficulty 2\nrule after",
                   "test.devhost:2: difficulty: expected \"2\", saw \"3\"\n"},
        ScriptCase{"console difficulty 3\nconsole gamerule pvp false\nexpect-commands 1\nrule after",
                   "test.devhost:3: commands run as the console: expected 1, saw 2 (difficulty 3, gamerule pvp "
                   "false)\n"},
        ScriptCase{"expect-form Steve\nrule after", "test.devhost:1: Steve has no form open\n"},
        ScriptCase{"expect-error rules\nrule after",
                   "test.devhost:1: the console carried out \"rules\" without an error\n"},
        ScriptCase{"# a comment\n\nbogus\nrule after", "test.devhost:3: unknown command 'bogus' (help lists them)\n"},
        ScriptCase{"expect-rule nosuchrule 1\nrule after", "test.devhost:1: the game has no rule called nosuchrule\n"},
        // Everything holds; quit ends the script, with only comments and blanks after it.
        ScriptCase{"console difficulty 3\nexpect-commands 1\nexpect-commands 0\nexpect-error set Steve 游戏难度 1\n"
                   "expect-difficulty hard\nexpect-no-form Steve\nexpect-message console Set game difficulty to hard\n"
                   "quit\n# the end\n\n",
                   ""},
        // A quit with lines after it would skip them, expectations and all.
        ScriptCase{"rules\nquit\n\nexpect-rule after true",
                   "test.devhost:2: quit ends the script, but line 4 follows it and would not run\n"},
        // Malformed expect- lines are usage errors, not expectations that failed.
        ScriptCase{"expect-commands x\nrule after", "test.devhost:1: N must be a whole number, not 'x'\n"},
        ScriptCase{"expect-commands 0 1\nrule after", "test.devhost:1: unexpected '1'\n"},
        ScriptCase{"expect-difficulty 7\nrule after",
                   "test.devhost:1: VALUE must be a difficulty, 0 to 3 or peaceful, easy, normal or hard, not '7'\n"},
        ScriptCase{"expect-rule keepinventory yes\nrule after",
                   "test.devhost:1: rule keepinventory holds true or false, not 'yes'\n"},
        ScriptCase{"expect-rule spawnradius ten\nrule after",
                   "test.devhost:1: rule spawnradius holds a whole number, not 'ten'\n"},
        ScriptCase{"expect-message\nrule after", "test.devhost:1: missing NAME\n"},
        // A byte-order mark is no part of the first line; what is not text is named by its bytes.
        ScriptCase{"\xef\xbb\xbfrules\nexpect-difficulty easy\n", ""},
        ScriptCase{"rules\n\x7f\x45LF\x02\x01\nrule after",
                   "test.devhost:2: the line holds the control character \\x7f at column 1; the console takes "
                   "printable text\n"},
        ScriptCase{"rules\nru\xa7les\nrule after",
                   "test.devhost:2: the line is not UTF-8 text: byte \\xa7 at column 3\n"},
        ScriptCase{"expect-message Steve a\x1b[31mred\nrule after",
                   "test.devhost:1: the line holds the control character \\x1b at column 23; the console takes "
                   "printable text\n"},
        ScriptCase{"rules\n" + std::string(LineReader::kLongestLine + 1, 'x') + "\nrule after",
                   "test.devhost:2: the line is longer than 65536 bytes\n"},
        ScriptCase{std::string("rules\n\0rules\nrule after", 18),
                   "test.devhost:2: the line holds the control character \\x00 at column 1; the console takes "
                   "printable text\n"}));

/// The report of a form the fixture left open, as a failure names it.
std::string leftOpen(int id, const std::string &title)
{
    return "Plugin leaves_forms_open left form " + std::to_string(id) + " \"" + title +
           "\" open with Steve when it was disabled: a server would keep it, its callbacks pointing into the closed "
           "library; the dev host destroys it before closing the library";
}

// The plugin that never closes its forms: the line that disables it fails.
INSTANTIATE_TEST_SUITE_P(
    FormsLeftOpen, ScriptRunnerTest,
    testing::Values(
        ScriptCase{"/ask\nreload\nrule after",
                   "test.devhost:2: " + leftOpen(1, "§6Left open") + "; " + leftOpen(2, "Also left open") + "\n",
                   FIXTURE_LEAVES_FORMS_OPEN},
        ScriptCase{"/ask\nclose Steve\n# the server stops here\nquit\n",
                   "test.devhost:4: " + leftOpen(2, "Also left open") + "\n", FIXTURE_LEAVES_FORMS_OPEN},
        ScriptCase{"/ask\nclose Steve\n", "test.devhost: at its end: " + leftOpen(2, "Also left open") + "\n",
                   FIXTURE_LEAVES_FORMS_OPEN},
        // Forms closed before the plugin goes leave nothing to report.
        ScriptCase{"/ask\nclose Steve\nclose Steve\nreload\n/ask\nclose Steve\nclose Steve\nquit\n", "",
                   FIXTURE_LEAVES_FORMS_OPEN}));

}  // namespace

}  // namespace devhost
