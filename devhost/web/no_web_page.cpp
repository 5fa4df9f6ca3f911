#include "web/web_page.h"

namespace devhost {

// No page is ever started here, so none is stopped.
void StopWebPage::operator()(WebPage * /*page*/) const {}

std::unique_ptr<WebPage, StopWebPage> serveWebPage(HostSession &, VersionedMutex &, const std::string &, std::ostream &)
{
    throw WebError("this build of the dev host has no web front end: it needs Boost.Beast (libboost-dev), which "
                   "Boost 1.74 builds only with GCC's standard library; use the debug or release preset");
}

}  // namespace devhost
