#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
void HttpSendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size())
    {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string HttpContentType(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "html" || ext == "htm")
        return "text/html";
    if (ext == "css")
        return "text/css";
    if (ext == "png")
        return "image/png";
    if (ext == "bmp")
        return "image/bmp";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    return "application/octet-stream";
}

void HttpReply(int fd, const std::string& path, int status, const std::string& headers, const std::string& body,
               bool withLength = true)
{
    printf("testserver: http GET %s %d\n", path.c_str(), status);
    fflush(stdout);
    std::string head = "HTTP/1.0 " + std::to_string(status) +
                       (status < 300   ? " OK"
                        : status < 400 ? " Found"
                                       : " Error") +
                       "\r\n" + headers;
    if (withLength)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    HttpSendAll(fd, head + body);
}

bool HttpReadFile(const std::string& root, const std::string& path, std::string& body)
{
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    std::ifstream in(root + path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    body = all.str();
    return true;
}

void HttpServe(int fd, std::string root)
{
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384)
    {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, path;
    line >> method >> path;
    const size_t query = path.find('?');
    if (query != std::string::npos)
        path.resize(query);
    if (method != "GET" || path.empty() || path[0] != '/')
        HttpReply(fd, path, 400, "", "");
    else if (path == "/redirect/file")
        HttpReply(fd, path, 302, "Location: file:///etc/passwd\r\n", "");
    else if (path.rfind("/redirect/to/", 0) == 0)
        HttpReply(fd, path, 302, "Location: /" + path.substr(13) + "\r\n", "");
    else if (path.rfind("/loop/", 0) == 0)
        HttpReply(fd, path, 302, "Location: /loop/" + std::to_string(atoi(path.c_str() + 6) + 1) + "\r\n", "");
    else if (path == "/big" || path == "/bigstream")
        HttpReply(fd, path, 200, "Content-Type: text/html\r\n", std::string(3u << 20, 'a'), path == "/big");
    else if (path == "/slow")
    {
        printf("testserver: http GET %s 200\n", path.c_str());
        fflush(stdout);
        HttpSendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 120; ++i)
        {
            HttpSendAll(fd, "x");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    else
    {
        std::string body;
        if (HttpReadFile(root, path == "/" ? "/index.html" : path, body))
            HttpReply(fd, path, 200, "Content-Type: " + HttpContentType(path) + "\r\n", body);
        else
            HttpReply(fd, path, 404, "", "not found");
    }
    close(fd);
}
} // namespace

bool RunHttpServer(const std::string& root, uint16_t port)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        return false;
    const int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 16) != 0)
    {
        close(listener);
        return false;
    }
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    printf("testserver: listening on 127.0.0.1:%u\n", ntohs(address.sin_port));
    fflush(stdout);
    for (;;)
    {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::thread(HttpServe, fd, root).detach();
    }
}
