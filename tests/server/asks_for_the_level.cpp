// A plugin that asks the server for something the dev host does not simulate: its level.
#include <endstone/plugin/plugin.h>

class AsksForTheLevel : public endstone::Plugin {
public:
    void onEnable() override
    {
        // A pointer up to 0.11, a reference from 0.12.
        [[maybe_unused]] auto &&level = getServer().getLevel();
        getLogger().info("asked for the level");
    }
};

ENDSTONE_PLUGIN("asks_for_the_level", "1.0.0", AsksForTheLevel) {}
