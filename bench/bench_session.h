#pragma once

#include <endstone/command/command.h>
#include <endstone/plugin/plugin.h>

#include <memory>
#include <string>
#include <vector>

#include "recording_host.h"

/// The library's entry, linked in from the plugin's entry object.
extern "C" endstone::Plugin *init_endstone_plugin();

/// A plugin made through the entry, attached to the recording server and enabled, with one operator who has
/// run "/tavrin" once, so the player's last form is the settings form.
class BenchSession {
public:
    BenchSession();
    ~BenchSession();
    BenchSession(const BenchSession &) = delete;
    BenchSession &operator=(const BenchSession &) = delete;

    /// Runs "/tavrin" as the operator.
    void openForm();

    RecordingServer server;
    RecordingPlayer player{server};

private:
    std::unique_ptr<endstone::Plugin> plugin_;
    endstone::Command command_{"tavrin"};
    std::vector<std::string> args_;
};
