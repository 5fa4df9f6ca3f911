#include "form/change_report.h"

bool ChangeReport::empty() const
{
    return difficultyName.empty() && changeLines.empty() && failureCount == 0;
}

std::string ChangeReport::render() const
{
    std::string text = "§l§6━━━ 本次变更内容 ━━━\n";
    if (!difficultyName.empty()) {
        text += "§e游戏难度§r: §3→ §a" + difficultyName + "\n";
    }
    for (const auto &line : changeLines) {
        text += line + "\n";
    }
    const auto applied = changeLines.size() + (difficultyName.empty() ? 0 : 1);
    if (failureCount > 0) {
        text += "§c失败: " + std::to_string(failureCount) + "\n";
    }
    else if (applied > 0) {
        text += "§a✓ " + std::to_string(applied) + " 项设置已成功应用！";
    }
    return text;
}
