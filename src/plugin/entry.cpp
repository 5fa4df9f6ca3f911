#include <endstone/plugin/plugin.h>

#include "plugin/tavrin.h"

ENDSTONE_PLUGIN("tavrin", "1.0.0", Tavrin)
{
    prefix = "Tavrin";
    description = "Tavrin - Tavrin by Varnok";
    website = "https://github.com/Varnok";
    authors = {"Varnok"};

    command("tavrin").description("打开Tavrin").usages("/tavrin").permissions(kAdminPermission);

    permission(kAdminPermission).description("Allow using tavrin").default_(endstone::PermissionDefault::Operator);
}
