#include "catalogue/builtin_rules.h"

namespace tavrin {

std::vector<BoolRuleInfo> builtinBoolRules()
{
    return {
        {"commandblockoutput", "命令方块执行后显示信息", "关闭后命令方块不会在聊天栏显示执行结果", true},
        {"commandblocksenabled", "启用命令方块", "关闭后命令方块将无法使用", true},
        {"dodaylightcycle", "时间流动", "关闭后时间将停止，白天或黑夜固定不变", true},
        {"doentitydrops", "实体掉落物品", "关闭后矿车、船等被破坏时不掉落物品", true},
        {"dofiretick", "火焰蔓延", "关闭后火不会蔓延和熄灭", true},
        {"doimmediaterespawn", "立即重生", "开启后玩家死亡立刻复活，不显示死亡界面", false},
        {"doinsomnia", "幻翼生成", "关闭后长时间不睡觉也不会生成幻翼", true},
        {"dolimitedcrafting", "限制合成", "开启后只能合成已解锁的配方", false},
        {"domobloot", "怪物掉落物品", "关闭后击杀怪物不掉落物品和经验", true},
        {"domobspawning", "怪物生成", "关闭后不会自然生成怪物", true},
        {"dotiledrops", "方块掉落", "关闭后破坏方块不掉落物品", true},
        {"doweathercycle", "天气变化", "关闭后天气固定不变（晴天/雨天）", true},
        {"drowningdamage", "溺水伤害", "关闭后在水下不会溺水", true},
        {"falldamage", "摔落伤害", "关闭后从高处摔下不会受伤", true},
        {"firedamage", "火焰伤害", "关闭后站在火里不会受伤", true},
        {"freezedamage", "冰冻伤害", "关闭后在粉雪中不会冻伤", true},
        {"keepinventory", "死亡不掉落", "开启后玩家死亡保留背包物品和经验", false},
        {"mobgriefing", "生物破坏地形", "关闭后苦力怕不炸地形，末影人不搬方块", true},
        {"naturalregeneration", "自然回血", "关闭后饱食度满时不会自动恢复生命值", true},
        {"pvp", "玩家互相攻击", "关闭后玩家之间无法互相伤害", true},
        {"respawnblocksexplode", "重生方块爆炸", "关闭后重生锚和床在错误维度不会爆炸", true},
        {"sendcommandfeedback", "命令执行反馈", "关闭后执行命令不显示结果信息", true},
        {"showbordereffect", "边界效果", "关闭后世界边界不显示红色屏障效果", true},
        {"showcoordinates", "显示坐标", "开启后在屏幕上显示玩家的XYZ坐标位置", false},
        {"showdaysplayed", "显示游玩天数", "开启后在界面显示已游玩的天数", false},
        {"locatorbar", "罗盘定位栏", "开启后在地图上显示玩家位置指针", false},
        {"showdeathmessages", "显示死亡信息", "关闭后玩家死亡不在聊天栏显示", true},
        {"showrecipemessages", "显示配方消息", "关闭后不显示玩家解锁配方的通知", true},
        {"showtags", "显示玩家标签", "控制是否显示玩家头上的名字标签", true},
        {"tntexplodes", "TNT爆炸", "关闭后TNT不会爆炸", true},
        {"tntexplosiondropdecay", "TNT爆炸掉落衰减", "开启后TNT爆炸时部分方块不会掉落", false},
        {"projectilescanbreakblocks", "投射物破坏方块", "关闭后箭矢、三叉戟等投射物不会破坏方块", true},
        {"recipesunlock", "自动解锁配方", "开启后玩家自动获得所有合成配方", true},
    };
}

std::vector<IntRuleInfo> builtinIntRules()
{
    return {
        {"functioncommandlimit", "函数命令上限", "单个函数内最多可以执行的命令数量", 10000, 1, 10000, false},
        {"maxcommandchainlength", "命令链长度上限", "连锁命令方块最多可以连接的数量", 65535, 1, 65535, false},
        {"randomtickspeed", "随机刻速度", "数值越大作物生长越快，树叶凋零越快", 1, 0, 4096, false},
        {"spawnradius", "出生点范围", "玩家首次进入世界时的出生点半径", 5, 0, 128, true},
        {"playerssleepingpercentage", "跳过夜晚所需玩家", "需要多少百分比的玩家睡觉才能跳过夜晚", 100, 0, 100, true},
    };
}

}  // namespace tavrin
