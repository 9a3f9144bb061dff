// kestrava_testserver [--port N] [--config PATH] [--fault MODE] [--dump] [--error-on-login N]
//                     [--scenario FILE] [--record FILE] [--record-received FILE] [--http DIR]
//                     [--world] [--characters N] [--monsters N] [--monster-ring UNITS] [--monster-hp N]
//                     [--ground PICTURE] [--time-of-day HH:MM]
//                     [--hostile SECONDS [--seed N]] [--hostile-cases | --hostile-random]
// Listens on 127.0.0.1 (port 9676 unless given; 0 picks a free one) and prints
// "testserver: listening on 127.0.0.1:PORT" once it accepts connections.
#include "HttpServer.h"
#include "TestServer.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    uint16_t port = 9676;
    std::string config = PACKET_KEY_CONFIG_FILE;
    EFaultMode fault = EFaultMode::None;
    bool dump = false;
    int errorOnLogin = -1;
    std::string scenario;
    std::string record;
    std::string recordReceived;
    std::string httpRoot;
    bool world = false;
    SWorldSettings worldSettings;
    std::string ground = KESTRAVA_SAMPLE_HEIGHTS;
    long hostileSeconds = -1;
    uint32_t hostileSeed = 1;
    bool hostileCases = false;
    bool hostileRandom = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc)
        {
            port = static_cast<uint16_t>(atoi(argv[++i]));
        }
        else if (arg == "--config" && i + 1 < argc)
        {
            config = argv[++i];
        }
        else if (arg == "--error-on-login" && i + 1 < argc)
        {
            // Answers every login request with the typed server error N (packet 7).
            errorOnLogin = atoi(argv[++i]);
        }
        else if (arg == "--scenario" && i + 1 < argc)
        {
            // The steps that play the other side of the game (see Scenario.h).
            scenario = argv[++i];
        }
        else if (arg == "--record" && i + 1 < argc)
        {
            // Every byte sent to the client is kept in the file.
            record = argv[++i];
        }
        else if (arg == "--record-received" && i + 1 < argc)
        {
            // Every decrypted client packet is kept in the file, one line each.
            recordReceived = argv[++i];
        }
        else if (arg == "--http" && i + 1 < argc)
        {
            // Serves the folder's files over HTTP instead of playing the game server.
            httpRoot = argv[++i];
        }
        else if (arg == "--world")
        {
            // Plays the sample world around the player (World.h).
            world = true;
        }
        else if (arg == "--monster-ring" && i + 1 < argc)
        {
            // The monsters' homes this far from the entry (a play that targets one at once).
            world = true;
            worldSettings.monsterRing = std::clamp(static_cast<float>(atof(argv[++i])), 50.0f, 5000.0f);
        }
        else if (arg == "--monster-hp" && i + 1 < argc)
        {
            // The monsters' hit points (160 unless given).
            world = true;
            worldSettings.monsterHp = std::clamp(atoi(argv[++i]), 1, 100000);
        }
        else if ((arg == "--characters" || arg == "--monsters") && i + 1 < argc)
        {
            world = true;
            const int count = std::clamp(atoi(argv[++i]), 0, CTestWorld::MAX_MOVERS);
            (arg == "--characters" ? worldSettings.characters : worldSettings.monsters) = count;
        }
        else if (arg == "--time-of-day" && i + 1 < argc)
        {
            // The world's clock starts at HH:MM instead of the machine's local time.
            int hours = 0, minutes = 0;
            if (sscanf(argv[++i], "%d:%d", &hours, &minutes) != 2 || hours < 0 || hours > 23 || minutes < 0 ||
                minutes > 59)
            {
                fprintf(stderr, "testserver: --time-of-day takes HH:MM\n");
                return 1;
            }
            world = true;
            worldSettings.dayStartSecond = hours * 3600 + minutes * 60;
        }
        else if (arg == "--ground" && i + 1 < argc)
        {
            // The height picture the world's characters walk on.
            ground = argv[++i];
        }
        else if (arg == "--hostile")
        {
            // After the zone entry, damaged packets of every family, floods, stalls and
            // disconnects for the seconds given (60 without a number).
            hostileSeconds = 60;
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9')
                hostileSeconds = atol(argv[++i]);
        }
        else if (arg == "--hostile-random")
        {
            // The random play alone, without the cases first.
            hostileRandom = true;
        }
        else if (arg == "--hostile-cases")
        {
            // The hostile plan's cases only (long texts, a name change, floods), then the end.
            hostileCases = true;
            if (hostileSeconds < 0)
                hostileSeconds = 300;
        }
        else if (arg == "--seed" && i + 1 < argc)
        {
            hostileSeed = static_cast<uint32_t>(strtoul(argv[++i], nullptr, 10));
        }
        else if (arg == "--dump")
        {
            dump = true;
        }
        else if (arg == "--fault" && i + 1 < argc)
        {
            if (!ParseFaultMode(argv[++i], fault))
            {
                fprintf(stderr, "testserver: unknown fault mode %s\n", argv[i]);
                return 2;
            }
        }
        else
        {
            fprintf(stderr,
                    "usage: %s [--port N] [--config PATH] [--fault MODE] [--dump] [--error-on-login N] "
                    "[--scenario FILE] [--record FILE] [--record-received FILE] [--http DIR] [--world] "
                    "[--characters N] [--monsters N] [--monster-ring UNITS] [--monster-hp N] [--ground PICTURE] "
                    "[--time-of-day HH:MM] "
                    "[--hostile SECONDS [--seed N]] [--hostile-cases | --hostile-random]\n",
                    argv[0]);
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!httpRoot.empty())
    {
        if (!RunHttpServer(httpRoot, port))
        {
            fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%u\n", port);
            return 1;
        }
        return 0;
    }

    SPacketKey key;
    LoadPacketKey(config.c_str(), key);
    std::vector<SScenarioStep> steps;
    if (!scenario.empty())
    {
        std::string error;
        if (!LoadScenario(scenario, steps, error))
        {
            fprintf(stderr, "testserver: %s\n", error.c_str());
            return 2;
        }
        printf("testserver: scenario %s: %zu steps\n", scenario.c_str(), steps.size());
    }
    CTestServer server(key, fault);
    server.SetScenario(std::move(steps));
    if (!record.empty() && !server.SetRecord(record))
    {
        fprintf(stderr, "testserver: cannot write %s\n", record.c_str());
        return 1;
    }
    if (world)
    {
        CWorldGround heights;
        std::string error;
        if (!heights.Load(ground, error))
        {
            fprintf(stderr, "testserver: %s\n", error.c_str());
            return 2;
        }
        server.SetWorld(worldSettings, heights);
        printf("testserver: world: %d characters and %d monsters on %s\n", worldSettings.characters,
               worldSettings.monsters, ground.c_str());
    }
    if (!recordReceived.empty() && !server.SetRecordReceived(recordReceived))
    {
        fprintf(stderr, "testserver: cannot write %s\n", recordReceived.c_str());
        return 1;
    }
    server.SetDump(dump);
    if (hostileSeconds >= 0)
        server.SetHostile(static_cast<uint32_t>(hostileSeconds), hostileSeed, hostileCases, hostileRandom);
    if (errorOnLogin >= 0 && errorOnLogin <= 0xFFFF)
        server.SetErrorOnLogin(errorOnLogin);
    ClearPacketKey(key);
    if (!server.Listen(port))
    {
        fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    printf("testserver: listening on 127.0.0.1:%u\n", server.GetPort());
    fflush(stdout);
    server.Run();
    return 0;
}
