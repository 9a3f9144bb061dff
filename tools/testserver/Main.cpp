// kestrava_testserver [--port N] [--config PATH] [--fault MODE] [--dump] [--error-on-login N]
//                     [--scenario FILE] [--record FILE] [--http DIR]
// Listens on 127.0.0.1 (port 9676 unless given; 0 picks a free one) and prints
// "testserver: listening on 127.0.0.1:PORT" once it accepts connections.
#include "HttpServer.h"
#include "TestServer.h"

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
    std::string httpRoot;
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
        else if (arg == "--http" && i + 1 < argc)
        {
            // Serves the folder's files over HTTP instead of playing the game server.
            httpRoot = argv[++i];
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
                    "[--scenario FILE] [--record FILE] [--http DIR]\n",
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
    server.SetDump(dump);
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
