// Where the game asks the time: the settings file names the server, the command line
// overrides it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/prefs_values.h"
#include "platform/time_server.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

TEST(AppOptions, TheTimeServerOptionTakesAnAddress) {
    // The first entry stands for the program name and is included in the count passed to
    // parseOptions.
    const char* given[] = {"fernhollow", "--time-server", "http://127.0.0.1:9"};
    std::string error;
    auto options = parseOptions(fernHollow(), 3, const_cast<char**>(given), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->timeServer, "http://127.0.0.1:9");

    const char* missing[] = {"fernhollow", "--time-server"};
    // With the value missing, the result is empty and the reason is left in error.
    EXPECT_FALSE(parseOptions(fernHollow(), 2, const_cast<char**>(missing), error));
    // rfind with position 0 matches only at the start, so this checks the message's prefix.
    EXPECT_EQ(error.rfind("--time-server needs a value", 0), 0u) << error;
}

class AppTimeServer : public SceneFixture {};

TEST_F(AppTimeServer, TheShippedSettingAsksTheServerBesideTheBinary) {
    shippedTimeServer = true;
    startGame();
    TimeServer* server = app->engine().services().timeServer;
    Http* http = app->engine().services().http;
    ASSERT_NE(server, nullptr);
    ASSERT_NE(http, nullptr);
    EXPECT_TRUE(server->local());
    auto request = server->get("Load_Time.php");
    // The answer arrives over real time, so each turn runs a frame and sleeps 1 ms. The cap stops
    // the wait after at least ten seconds of sleep if no answer comes.
    for (int i = 0; i < 10000 && !request->done(); ++i) {
        frames(1);  // the engine polls both once a frame
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
    EXPECT_TRUE(parseTimestamp(request->answer().body)) << request->answer().body;
}

TEST_F(AppTimeServer, TheCommandLineNamesAnotherServer) {
    // Set before startGame(), as an option from the command line would be.
    options.timeServer = "http://127.0.0.1:9";
    startGame();
    TimeServer* server = app->engine().services().timeServer;
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(server->local());
    EXPECT_EQ(server->address(), "http://127.0.0.1:9");
    app->restart();
    // Compares pointers: the restarted game must hold the very same object, not an equal one made
    // anew.
    EXPECT_EQ(app->engine().services().timeServer, server) << "one time server for the whole game";
}

}  // namespace
}  // namespace fh::testing
