"""The server list of the login window: the loopback test server on its default port, which
./run.sh starts beside the client (tools/testserver). Another server is another "server"
element; ./run.sh --server HOST:PORT writes the list beside the program with that one alone."""
from xmlgen import element, document


def server_list():
    return document("ServerList", [
        element("server", [("name", "Sample world"), ("ip", "127.0.0.1"), ("port", 9676), ("state", "test server")]),
    ])


FILES = {"ServerList.xml": server_list}
