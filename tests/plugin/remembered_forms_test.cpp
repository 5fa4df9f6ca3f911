// The plugin remembers who holds its forms, to close them when it is disabled. Forms can end without a callback
// (another plugin's closeForm, a player who dies or leaves), so it remembers players, not forms: at disabling, a
// player still holding any of its forms sees them closed once, however many were opened.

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

TEST_F(RememberedForms, AreClosedOnceAtDisablingHoweverManyWereOpened)
{
    struct Case {
        const char *name;
        void (*end)(RecordingPlayer &);
        std::size_t closings;
    };
    const Case cases[] = {
        {"answered", submitUnchanged, 0},
        {"closed", close, 0},
        // The host dropped the form without a callback, as another plugin's closeForm does: to the plugin it is
        // still open.
        {"dropped", [](RecordingPlayer &player) { player.reset(); }, 1},
        {"left open", [](RecordingPlayer &) {}, 1},
    };
    for (const auto &c : cases) {
        auto holding = loaded.create();
        std::optional<EnabledPlugin> holdingEnabled{std::in_place, *holding, server};
        RecordingPlayer alex(server, std::string("Alex ") + c.name);
        for (std::size_t i = 0; i < kOpenings; ++i) {
            holdingEnabled->runTavrin(alex);
            c.end(alex);
        }
        holdingEnabled.reset();
        EXPECT_EQ(alex.formClosings(), c.closings) << c.name;
    }
}

TEST_F(RememberedForms, APlayerWhoLeftHoldingFormsLeavesTheOthersClosedAtDisabling)
{
    {
        RecordingPlayer alex(server, "Alex");
        for (std::size_t i = 0; i < kOpenings; ++i) {
            enabled->runTavrin(alex);
        }
    }
    enabled->runTavrin(steve);
    enabled.reset();
    EXPECT_EQ(steve.formClosings(), 1U);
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
