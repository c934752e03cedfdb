/*
 * Holds the table of level texts and enemy counts, and registers the menu and game scenes under
 * their build indexes with the functions that build them. Level numbers are positions in the
 * table, so its order must match the numbers used elsewhere.
 */
#include "content/game_scenes.h"

#include "content/game_scene.h"
#include "content/menu_scene.h"
#include "engine/engine.h"

namespace content {

namespace {

// The kill count feeds both the third mission text and the target, so the two cannot disagree. The
// extra enemies are a margin: 3 kills and 1 extra place 4 soldiers.
LevelInfo campaign(std::string title, std::string briefing, int kills, int extra) {
    LevelInfo info;
    info.title = std::move(title);
    info.briefing = std::move(briefing);
    info.statements = {"打开降落伞,安全着陆", "找到一辆车,前往城市", "消灭" + std::to_string(kills) + "名敌人,夺回城市",
                       "登上直升机,撤离战区"};
    info.enemyKills = kills;
    info.enemies = kills + extra;
    return info;
}

}  // namespace

const std::vector<LevelInfo>& levelInfos() {
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // returned reference.
    static const std::vector<LevelInfo> levels = [] {
        std::vector<LevelInfo> l{
            campaign("第一关 空降突袭", "敌军占领了城郊的村庄。\\n空降到村外,夺车进城,消灭守军。", 3, 1),
            campaign("第二关 港口清剿", "港口被武装分子控制。\\n清除码头上的敌人,打开撤离通道。", 4, 1),
            campaign("第三关 城郊遭遇", "补给车队在城郊遇袭。\\n击退伏兵,护送车队进城。", 5, 2),
            campaign("第四关 山谷伏击", "敌军主力将穿过山谷。\\n抢占高地,歼灭来犯之敌。", 6, 2),
            campaign("第五关 工厂夺取", "废弃工厂里藏着敌军的军火库。\\n攻入工厂,摧毁守卫。", 7, 2),
            campaign("第六关 城市巷战", "城区的街巷布满敌军据点。\\n逐街清剿,夺回市中心。", 8, 3),
            campaign("第七关 桥头阻击", "大桥是敌军增援的唯一通道。\\n守住桥头,消灭增援部队。", 9, 3),
            campaign("第八关 基地渗透", "敌军指挥基地就在前方。\\n潜入基地,清除指挥官的卫队。", 10, 3),
            campaign("第九关 最终撤离", "战区即将失守。\\n杀出重围,登上最后一架直升机。", 12, 3),
        };
        LevelInfo wave;
        wave.title = "生存模式";
        wave.briefing = "僵尸潮即将来袭。\\n坚守四轮进攻,击败最后的怪物首领。";
        // Has to come after the nine campaign entries to land at index 9, kWaveLevelNumber.
        l.push_back(std::move(wave));
        return l;
    }();
    return levels;
}

void registerGameScenes(eng::Engine& engine) {
    engine.registerScene(kMenuScene, "MainMenu", [](eng::Engine& e) { buildMenuScene(e); });
    engine.registerScene(kGameScene, "Game", [](eng::Engine& e) {
        const GameSceneSettings settings;
        buildGameScene(e, settings);
    });
}

}  // namespace content
