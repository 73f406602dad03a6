// The scripted peer: a small program that plays the other computer of a
// network test byte by byte, with plain blocking Windows Sockets and nothing
// of Tovanel, so that the tests check our side against the wire format
// itself. It runs a script, one step a line:
//
//   udp S ADDR PORT                  a datagram socket bound to ADDR:PORT
//   udp-send S HOST PORT BYTES...    one datagram
//   udp-recv S VAR [ms]              one datagram into VAR (its sender's
//                                    address into VAR.from)
//   listen L ADDR PORT VAR           a listener on ADDR:PORT (0: any); its
//                                    port as a u32 into VAR
//   accept S L [ms]                  a connection of listener L into S (the
//                                    caller's address into S.from)
//   connect S FROM HOST PORT [ms]    a connection from address FROM (port 0)
//   send S BYTES...                  everything
//   expect S BYTES...                exactly these bytes must come next
//   read S N VAR [ms]                exactly N bytes into VAR
//   read-all S VAR [ms]              everything until the peer closes
//   read-upto S N VAR [ms]           up to N bytes; fewer when the peer closes
//   accept-until L BYTES [ms]        accepts connections and reads each to its
//                                    end, until one begins with the bytes
//   expect-close S [ms]              the peer closes without sending more
//   close S                          closes (a listener too)
//   match VAR BYTES...               VAR must hold these bytes
//   set VAR BYTES...                 VAR := the bytes
//   save VAR NAME                    NAME=<hex of VAR> into the result file
//   signal EVENT / wait EVENT [ms]   named events shared with the test
//   repeat N ... end                 the steps N times; {i} is the round
//   try STEP                         a failing step is logged, not fatal
//   when VAR BYTES STEP              the step only when VAR holds the bytes
//
// BYTES: hex bytes ("05", "0a0b"), 'text' (no terminator), u32:N, u16:N,
// u8:N, $VAR, $VAR[a:b] (a slice), file:PATH (a file's bytes). A PORT may be
// a number or BYTES giving a u32. The default wait is 10 s.
//
//   scripted_peer.exe SCRIPT RESULT
// The result file gets "ok" or "fail LINE: reason" last; the exit code is 0
// or 1.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <ctype.h>
#include <map>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

typedef std::string Bytes;

std::map<std::string, Bytes> g_vars;
std::map<std::string, SOCKET> g_sockets;
FILE *g_result = nullptr;
int g_line = 0;

struct Failure {
    std::string reason;
};

[[noreturn]] void Fail(const std::string &reason)
{
    throw Failure{reason};
}

std::vector<std::string> Tokens(const std::string &line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        std::string token;
        if (line[i] == '\'') {
            size_t end = line.find('\'', i + 1);
            if (end == std::string::npos)
                Fail("unterminated text");
            token = line.substr(i, end - i + 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                token += line[i++];
        }
        out.push_back(token);
    }
    return out;
}

Bytes Le(unsigned long long v, int n)
{
    Bytes b;
    for (int k = 0; k < n; ++k)
        b += static_cast<char>((v >> (8 * k)) & 0xFF);
    return b;
}

Bytes Slice(const Bytes &v, const std::string &range)
{
    size_t colon = range.find(':');
    if (colon == std::string::npos)
        Fail("bad slice " + range);
    size_t a = colon == 0 ? 0 : strtoul(range.substr(0, colon).c_str(), nullptr, 10);
    std::string rest = range.substr(colon + 1);
    size_t b = rest.empty() ? v.size() : strtoul(rest.c_str(), nullptr, 10);
    if (a > b || b > v.size())
        Fail("slice " + range + " outside " + std::to_string(v.size()) + " bytes");
    return v.substr(a, b - a);
}

const Bytes &Var(const std::string &name)
{
    auto it = g_vars.find(name);
    if (it == g_vars.end())
        Fail("no variable " + name);
    return it->second;
}

Bytes ReadFileBytes(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        Fail("cannot read " + path);
    Bytes b;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        b.append(buf, n);
    fclose(f);
    return b;
}

Bytes Value(const std::string &t)
{
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'')
        return t.substr(1, t.size() - 2);
    if (t.compare(0, 4, "u32:") == 0)
        return Le(strtoull(t.c_str() + 4, nullptr, 0), 4);
    if (t.compare(0, 4, "u16:") == 0)
        return Le(strtoull(t.c_str() + 4, nullptr, 0), 2);
    if (t.compare(0, 3, "u8:") == 0)
        return Le(strtoull(t.c_str() + 3, nullptr, 0), 1);
    if (t.compare(0, 5, "file:") == 0)
        return ReadFileBytes(t.substr(5));
    if (!t.empty() && t[0] == '$') {
        size_t bracket = t.find('[');
        if (bracket == std::string::npos)
            return Var(t.substr(1));
        if (t.back() != ']')
            Fail("bad slice " + t);
        return Slice(Var(t.substr(1, bracket - 1)), t.substr(bracket + 1, t.size() - bracket - 2));
    }
    if (t.size() % 2)
        Fail("odd hex " + t);
    Bytes b;
    for (size_t i = 0; i < t.size(); i += 2) {
        char *end = nullptr;
        std::string pair = t.substr(i, 2);
        long v = strtol(pair.c_str(), &end, 16);
        if (*end)
            Fail("bad token " + t);
        b += static_cast<char>(v);
    }
    return b;
}

Bytes Join(const std::vector<std::string> &t, size_t from)
{
    Bytes b;
    for (size_t i = from; i < t.size(); ++i)
        b += Value(t[i]);
    return b;
}

std::string Hex(const Bytes &b)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

unsigned Port(const std::string &t)
{
    if (!t.empty() && isdigit(static_cast<unsigned char>(t[0])) && t.find(':') == std::string::npos)
        return static_cast<unsigned>(strtoul(t.c_str(), nullptr, 10));
    Bytes b = Value(t);
    if (b.size() < 2)
        Fail("port of " + std::to_string(b.size()) + " bytes");
    unsigned long long v = 0;
    for (size_t k = 0; k < b.size() && k < 4; ++k)
        v |= static_cast<unsigned long long>(static_cast<unsigned char>(b[k])) << (8 * k);
    return static_cast<unsigned>(v);
}

DWORD Ms(const std::vector<std::string> &t, size_t i)
{
    return i < t.size() ? static_cast<DWORD>(strtoul(t[i].c_str(), nullptr, 10)) : 10000;
}

SOCKET &Sock(const std::string &name)
{
    auto it = g_sockets.find(name);
    if (it == g_sockets.end() || it->second == INVALID_SOCKET)
        Fail("no socket " + name);
    return it->second;
}

sockaddr_in Addr(const std::string &host, unsigned port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = host == "*" ? htonl(INADDR_BROADCAST) : inet_addr(host.c_str());
    return a;
}

bool Readable(SOCKET s, DWORD ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv = {static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    return select(0, &set, nullptr, nullptr, &tv) == 1;
}

std::string Error(const char *what)
{
    return std::string(what) + " failed: " + std::to_string(WSAGetLastError());
}

void Need(const std::vector<std::string> &t, size_t n)
{
    if (t.size() < n)
        Fail("too few arguments");
}

void Step(const std::vector<std::string> &t)
{
    const std::string &op = t[0];
    if (op == "udp") {
        Need(t, 4);
        SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        BOOL on = TRUE;
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&on), sizeof on);
        sockaddr_in a = Addr(t[2] == "*" ? "0.0.0.0" : t[2], Port(t[3]));
        if (t[2] == "*")
            a.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            Fail(Error("bind"));
        g_sockets[t[1]] = s;
    } else if (op == "udp-send") {
        Need(t, 4);
        Bytes b = Join(t, 4);
        sockaddr_in a = Addr(t[2], Port(t[3]));
        if (sendto(Sock(t[1]), b.data(), static_cast<int>(b.size()), 0, reinterpret_cast<sockaddr *>(&a), sizeof a) !=
            static_cast<int>(b.size()))
            Fail(Error("sendto"));
    } else if (op == "udp-recv") {
        Need(t, 3);
        SOCKET s = Sock(t[1]);
        if (!Readable(s, Ms(t, 3)))
            Fail("no datagram");
        char buf[65536];
        sockaddr_in from = {};
        int len = sizeof from;
        int n = recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0)
            Fail(Error("recvfrom"));
        g_vars[t[2]] = Bytes(buf, n);
        g_vars[t[2] + ".from"] = inet_ntoa(from.sin_addr);
    } else if (op == "listen") {
        Need(t, 5);
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Addr(t[2], Port(t[3]));
        if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 5) != 0)
            Fail(Error("listen"));
        int len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
        g_sockets[t[1]] = s;
        g_vars[t[4]] = Le(ntohs(a.sin_port), 4);
    } else if (op == "accept") {
        Need(t, 3);
        SOCKET l = Sock(t[2]);
        if (!Readable(l, Ms(t, 3)))
            Fail("no connection came");
        sockaddr_in from = {};
        int len = sizeof from;
        SOCKET s = accept(l, reinterpret_cast<sockaddr *>(&from), &len);
        if (s == INVALID_SOCKET)
            Fail(Error("accept"));
        g_sockets[t[1]] = s;
        g_vars[t[1] + ".from"] = inet_ntoa(from.sin_addr);
    } else if (op == "connect") {
        Need(t, 5);
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local = Addr(t[2], 0);
        if (bind(s, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
            Fail(Error("bind"));
        sockaddr_in a = Addr(t[3], Port(t[4]));
        if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            Fail(Error("connect"));
        g_sockets[t[1]] = s;
    } else if (op == "send") {
        Need(t, 2);
        Bytes b = Join(t, 2);
        size_t done = 0;
        while (done < b.size()) {
            int n = send(Sock(t[1]), b.data() + done, static_cast<int>(b.size() - done), 0);
            if (n <= 0)
                Fail(Error("send"));
            done += static_cast<size_t>(n);
        }
    } else if (op == "expect" || op == "read") {
        Need(t, 3);
        Bytes want;
        size_t count;
        DWORD ms;
        if (op == "expect") {
            want = Join(t, 2);
            count = want.size();
            ms = 10000;
        } else {
            Need(t, 4);
            count = strtoul(t[2].c_str(), nullptr, 10);
            ms = Ms(t, 4);
        }
        Bytes got;
        SOCKET s = Sock(t[1]);
        while (got.size() < count) {
            if (!Readable(s, ms))
                Fail("only " + std::to_string(got.size()) + " of " + std::to_string(count) + " bytes came: " +
                     Hex(got));
            char buf[65536];
            int n = recv(s, buf, static_cast<int>(std::min<size_t>(sizeof buf, count - got.size())), 0);
            if (n <= 0)
                Fail("closed after " + std::to_string(got.size()) + " of " + std::to_string(count) + " bytes: " +
                     Hex(got));
            got.append(buf, n);
        }
        if (op == "expect" && got != want)
            Fail("expected " + Hex(want) + ", got " + Hex(got));
        if (op == "read")
            g_vars[t[3]] = got;
    } else if (op == "read-upto") {
        Need(t, 4);
        const size_t count = strtoul(t[2].c_str(), nullptr, 10);
        SOCKET s = Sock(t[1]);
        Bytes got;
        while (got.size() < count) {
            if (!Readable(s, Ms(t, 4)))
                Fail("only " + std::to_string(got.size()) + " bytes came");
            char buf[65536];
            int n = recv(s, buf, static_cast<int>(std::min<size_t>(sizeof buf, count - got.size())), 0);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        g_vars[t[3]] = got;
    } else if (op == "accept-until") {
        Need(t, 3);
        const Bytes mark = Value(t[2]);
        const DWORD ms = Ms(t, 3);
        SOCKET l = Sock(t[1]);
        for (;;) {
            if (!Readable(l, ms))
                Fail("no connection began with " + Hex(mark));
            SOCKET s = accept(l, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                Fail(Error("accept"));
            Bytes got;
            while (Readable(s, ms)) {
                char buf[4096];
                int n = recv(s, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                got.append(buf, n);
            }
            closesocket(s);
            if (got.compare(0, mark.size(), mark) == 0)
                break;
        }
    } else if (op == "read-all" || op == "expect-close") {
        Need(t, 2);
        SOCKET s = Sock(t[1]);
        const DWORD ms = Ms(t, op == "read-all" ? 3 : 2);
        Bytes got;
        for (;;) {
            if (!Readable(s, ms))
                Fail("no close after " + std::to_string(got.size()) + " bytes");
            char buf[65536];
            int n = recv(s, buf, sizeof buf, 0);
            if (n < 0 && WSAGetLastError() != WSAECONNRESET)
                Fail(Error("recv"));
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        if (op == "read-all")
            g_vars[t[2]] = got;
        else if (!got.empty())
            Fail("more came before the close: " + Hex(got));
    } else if (op == "close") {
        Need(t, 2);
        closesocket(Sock(t[1]));
        g_sockets[t[1]] = INVALID_SOCKET;
    } else if (op == "match") {
        Need(t, 2);
        Bytes want = Join(t, 2);
        Bytes got = Value("$" + t[1]);
        if (got != want)
            Fail(t[1] + " is " + Hex(got) + ", not " + Hex(want));
    } else if (op == "set") {
        Need(t, 2);
        g_vars[t[1]] = Join(t, 2);
    } else if (op == "save") {
        Need(t, 3);
        fprintf(g_result, "%s=%s\n", t[2].c_str(), Hex(Var(t[1])).c_str());
        fflush(g_result);
    } else if (op == "signal") {
        Need(t, 2);
        HANDLE e = OpenEventA(EVENT_MODIFY_STATE, FALSE, t[1].c_str());
        if (!e)
            Fail("no event " + t[1]);
        SetEvent(e);
        CloseHandle(e);
    } else if (op == "wait") {
        Need(t, 2);
        HANDLE e = OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, t[1].c_str());
        if (!e)
            Fail("no event " + t[1]);
        DWORD r = WaitForSingleObject(e, Ms(t, 2));
        ResetEvent(e);
        CloseHandle(e);
        if (r != WAIT_OBJECT_0)
            Fail("event " + t[1] + " not set");
    } else {
        Fail("unknown step " + op);
    }
}

std::string Substitute(const std::string &line, int round)
{
    std::string out = line;
    for (size_t at; (at = out.find("{i}")) != std::string::npos;)
        out.replace(at, 3, std::to_string(round));
    return out;
}

// Runs lines [from, to) once; nested repeat blocks run their rounds.
void Run(const std::vector<std::string> &lines, size_t from, size_t to, int round)
{
    for (size_t i = from; i < to; ++i) {
        g_line = static_cast<int>(i) + 1;
        std::vector<std::string> t = Tokens(Substitute(lines[i], round));
        if (t.empty())
            continue;
        if (t[0] == "repeat") {
            Need(t, 2);
            size_t depth = 1, end = i + 1;
            for (; end < to; ++end) {
                std::vector<std::string> e = Tokens(lines[end]);
                if (!e.empty() && e[0] == "repeat")
                    ++depth;
                if (!e.empty() && e[0] == "end" && --depth == 0)
                    break;
            }
            if (end >= to)
                Fail("repeat without end");
            const int rounds = atoi(t[1].c_str());
            for (int r = 0; r < rounds; ++r)
                Run(lines, i + 1, end, r);
            i = end;
            continue;
        }
        if (t[0] == "when") {
            Need(t, 4);
            // The value is one token; the step follows it.
            if (Value("$" + t[1]) != Value(t[2]))
                continue;
            t.erase(t.begin(), t.begin() + 3);
        }
        if (t[0] == "try") {
            t.erase(t.begin());
            try {
                Step(t);
            } catch (const Failure &f) {
                fprintf(g_result, "tried %d: %s\n", g_line, f.reason.c_str());
                fflush(g_result);
            }
            continue;
        }
        Step(t);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    g_result = fopen(argv[2], "w");
    if (!g_result)
        return 2;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    std::vector<std::string> lines;
    if (FILE *f = fopen(argv[1], "r")) {
        char buf[8192];
        while (fgets(buf, sizeof buf, f)) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            lines.push_back(line);
        }
        fclose(f);
    }
    int rc = 0;
    try {
        Run(lines, 0, lines.size(), 0);
        fprintf(g_result, "ok\n");
    } catch (const Failure &f) {
        fprintf(g_result, "fail %d: %s\n", g_line, f.reason.c_str());
        rc = 1;
    }
    fclose(g_result);
    for (auto &s : g_sockets)
        if (s.second != INVALID_SOCKET)
            closesocket(s.second);
    WSACleanup();
    return rc;
}
