#include <endstone/plugin/plugin.h>

#include "plugin/tavrin.h"
#include "plugin/version.h"

ENDSTONE_PLUGIN("tavrin", TAVRIN_VERSION, tavrin::Tavrin)
{
    prefix = "Tavrin";
    description = "Tavrin - Tavrin by Varnok";
    website = "https://github.com/Varnok";
    authors = {"Varnok"};

    command("tavrin").description("打开Tavrin").usages("/tavrin").permissions(tavrin::kAdminPermission);

    permission(tavrin::kAdminPermission)
        .description("Allow using tavrin")
        .default_(endstone::PermissionDefault::Operator);
}
