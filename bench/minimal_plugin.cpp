// The least a plugin library can be: an entry, an empty description and no work in any hook. Loading it is the
// floor of the plugin's load cycle.
#include <endstone/plugin/plugin.h>

class MinimalPlugin : public endstone::Plugin {};

ENDSTONE_PLUGIN("minimal", "1.0.0", MinimalPlugin) {}
