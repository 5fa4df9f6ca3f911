#include <iostream>

#include "description_text.h"
#include "dev_host.h"
#include "load_error.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: devhost PLUGIN_LIBRARY\n";
        return 2;
    }
    try {
        DevHost host(argv[1], [](const HostEvent &event) {
            if (event.kind == HostEvent::Kind::Log) {
                std::cout << "[" << event.subject << "] " << event.text << "\n";
            }
        });
        std::cout << describe(host.plugin().getDescription());
    }
    catch (const LoadError &error) {
        std::cerr << "devhost: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
