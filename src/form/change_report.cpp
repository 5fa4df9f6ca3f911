#include "form/change_report.h"

#include "form/joined_text.h"

namespace tavrin::detail {

void ChangeReport::setDifficulty(std::string_view name)
{
    difficultyName_ = name;
}

void ChangeReport::addChange(std::initializer_list<std::string_view> pieces)
{
    if (changeLines_.empty()) {
        // Room for a full form's worth of lines, so the text grows without copying itself.
        changeLines_.reserve(2048);
    }
    for (const auto piece : pieces) {
        changeLines_.append(piece);
    }
    changeLines_ += '\n';
    ++changeCount_;
}

void ChangeReport::addFailure()
{
    ++failureCount_;
}

bool ChangeReport::empty() const
{
    return difficultyName_.empty() && changeCount_ == 0 && failureCount_ == 0;
}

std::string ChangeReport::render() const
{
    const auto applied = changeCount_ + (difficultyName_.empty() ? 0 : 1);
    const auto difficultyLine =
        difficultyName_.empty() ? std::string() : joinedText({"§e游戏难度§r: §3→ §a", difficultyName_, "\n"});
    const auto closingLine = failureCount_ > 0 ? joinedText({"§c失败: ", std::to_string(failureCount_), "\n"})
                             : applied > 0     ? joinedText({"§a✓ ", std::to_string(applied), " 项设置已成功应用！"})
                                               : std::string();
    return joinedText({"§l§6━━━ 本次变更内容 ━━━\n", difficultyLine, changeLines_, closingLine});
}

}  // namespace tavrin::detail
