// The plugin remembers who holds its forms, to close them when it is disabled. Forms can end without a callback
// (another plugin's closeForm, a player who dies or leaves), so what it remembers must stay bounded by the players
// online. As a form opens, the plugin asks the server about each player it remembers: that count is the bound.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "client/form_answer.h"
#include "enabled_plugin.h"
#include "host_doubles.h"
#include "loader/loaded_plugin.h"

namespace devhost {

namespace {

constexpr std::size_t kOpenings = 50;

class RememberedForms : public testing::Test {
protected:
    LoadedPlugin loaded{TAVRIN_PLUGIN_PATH};
    std::unique_ptr<endstone::Plugin> plugin = loaded.create();
    RecordingServer server;
    RecordingPlayer steve{server, "Steve"};
    std::optional<EnabledPlugin> enabled{std::in_place, *plugin, server};

    /// The player runs "/tavrin"; how many players the plugin asked the server about as the form opened.
    std::size_t open(RecordingPlayer &player)
    {
        server.reset();
        enabled->runTavrin(player);
        return server.idLookups();
    }
    static void submitUnchanged(RecordingPlayer &player)
    {
        const auto &form = player.modalForms().back();
        form.getOnSubmit()(&player, FormAnswer(form).text());
    }
    static void close(RecordingPlayer &player)
    {
        player.modalForms().back().getOnClose()(&player);
    }
};

TEST_F(RememberedForms, StayOneAPlayerHoweverManyFormsTheyOpen)
{
    struct Case {
        const char *name;
        void (*end)(RecordingPlayer &);
    };
    const Case cases[] = {
        {"answered", submitUnchanged},
        {"closed", close},
        // The host dropped the form without a callback, as another plugin's closeForm does.
        {"dropped", [](RecordingPlayer &player) { player.reset(); }},
        {"left open", [](RecordingPlayer &) {}},
    };
    for (const auto &c : cases) {
        RecordingPlayer alex(server, std::string("Alex ") + c.name);
        for (std::size_t i = 0; i < kOpenings; ++i) {
            ASSERT_LE(open(alex), server.getOnlinePlayers().size()) << c.name << ", opening " << i;
            c.end(alex);
        }
    }
    EXPECT_LE(open(steve), 1U) << "every Alex has left";
}

TEST_F(RememberedForms, AreClosedAtDisablingWhileAnyIsOpen)
{
    struct Case {
        const char *name;
        std::size_t submitted;
        std::size_t closed;
        std::size_t closings;
    };
    for (const auto &c : {Case{"both open", 0, 0, 1}, Case{"one answered", 1, 0, 1}, Case{"one closed", 0, 1, 1},
                          Case{"one answered, one closed", 1, 1, 0}, Case{"both answered", 2, 0, 0}}) {
        auto holding = loaded.create();
        std::optional<EnabledPlugin> holdingEnabled{std::in_place, *holding, server};
        RecordingPlayer alex(server, c.name);
        holdingEnabled->runTavrin(alex);
        holdingEnabled->runTavrin(alex);
        for (std::size_t i = 0; i < c.submitted; ++i) {
            submitUnchanged(alex);
        }
        for (std::size_t i = 0; i < c.closed; ++i) {
            close(alex);
        }
        holdingEnabled.reset();
        EXPECT_EQ(alex.formClosings(), c.closings) << c.name;
    }
}

}  // namespace

}  // namespace devhost
