#pragma once

#include <endstone/plugin/plugin.h>

#include <memory>

#include "enabled_plugin.h"
#include "host_doubles.h"

/// The library's entry, linked in from the plugin's entry object.
extern "C" endstone::Plugin *init_endstone_plugin();

/// A plugin made through the entry, attached to a recording server that accepts every command and enabled, with
/// one operator who has run "/tavrin" once, so the player's last form is the settings form.
class BenchSession {
public:
    BenchSession();

    /// Runs "/tavrin" as the operator.
    void openForm();
    /// The operator closes the last form, as the host calls its close callback.
    void closeForm();
    /// Starts a new recording on the server and the player, in the storage of the last.
    void reset();

    RecordingServer server;
    RecordingPlayer player{server};

private:
    std::unique_ptr<endstone::Plugin> plugin_{init_endstone_plugin()};
    EnabledPlugin enabled_{*plugin_, server};
};
