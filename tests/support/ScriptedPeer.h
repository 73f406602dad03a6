// Starts the scripted peer (tests/support/peer/ScriptedPeer.cpp), the other
// computer of a network test, on a script of bytes, and waits for it while
// this thread's messages keep flowing, so that the sockets under test get
// their events meanwhile:
//
//     tov::ScriptedPeer peer;
//     const std::string ready = peer.Event("ready");
//     peer.Start("udp u 127.0.0.1 " + port + "\nsignal " + ready + "\nudp-recv u MSG\nsave MSG msg\n");
//     ASSERT_TRUE(peer.WaitEvent("ready"));
//     ... act ...
//     ASSERT_TRUE(peer.Finish()) << peer.Result();
//     EXPECT_EQ(expected, peer.Saved("msg"));
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace tov {

class ScriptedPeer {
public:
    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer &) = delete;
    ScriptedPeer &operator=(const ScriptedPeer &) = delete;

    // A named event of this peer for the script's signal and wait steps
    // (made when first asked for); returns its name.
    std::string Event(const std::string &tag);
    // Runs the script in a new process.
    bool Start(const std::string &script);
    // Pumps messages until the peer set the event, or ended, or the time
    // passed; whether the event was set.
    bool WaitEvent(const std::string &tag, DWORD timeoutMs = 15000);
    // Sets an event the script waits for.
    void SetEvent(const std::string &tag);
    // Pumps messages until the peer ended (killed after the time); whether
    // it ran its script to the end.
    bool Finish(DWORD timeoutMs = 30000);
    bool IsRunning() const;

    // The result file: saved values, tried steps and "ok" or "fail ...".
    std::string Result() const;
    // The bytes a save step wrote under the name ("" when there is none).
    std::string Saved(const std::string &name) const;
    // A file for the script to read (file:PATH) or the test to keep.
    std::string File(const std::string &name) const;

private:
    std::string m_dir;
    std::string m_prefix;
    std::map<std::string, HANDLE> m_events;
    HANDLE m_hProcess = nullptr;
};

// The script with every %NAME% replaced by its value.
std::string FillScript(std::string script, const std::map<std::string, std::string> &values);
// The bytes in hexadecimal, as the peer's save steps write them.
std::string HexOf(const std::string &bytes);

// A free port of this computer's loopback for a datagram socket (bound
// once and released, as good as any port the system would choose).
unsigned FreeUdpPort();

} // namespace tov
