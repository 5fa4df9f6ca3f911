// A plugin that asks the server for something the dev host does not simulate: its level.
#include <endstone/plugin/plugin.h>

class AsksForTheLevel : public endstone::Plugin {
public:
    void onEnable() override
    {
        getLogger().info(getServer().getLevel() != nullptr ? "a level" : "no level");
    }
};

ENDSTONE_PLUGIN("asks_for_the_level", "1.0.0", AsksForTheLevel) {}
