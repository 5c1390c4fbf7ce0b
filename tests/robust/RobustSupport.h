// What the robustness tests share: a user who closes every window, and a loopback address
// that refuses connections at once.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace robust {

// Closes every visible window of this process while it lives, as a user would.
class WindowCloser {
public:
    WindowCloser()
        : m_thread([this] {
              while (!m_stop.load()) {
                  EnumWindows(&WindowCloser::CloseOwn, reinterpret_cast<LPARAM>(this));
                  Sleep(30);
              }
          }) {}
    ~WindowCloser() {
        m_stop.store(true);
        m_thread.join();
    }
    WindowCloser(const WindowCloser&) = delete;
    WindowCloser& operator=(const WindowCloser&) = delete;
    // Close requests sent so far: 0 means no window ever showed.
    int Requests() const { return m_requests.load(); }

private:
    static BOOL CALLBACK CloseOwn(HWND window, LPARAM self) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(window)) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            ++reinterpret_cast<WindowCloser*>(self)->m_requests;
        }
        return TRUE;
    }
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// A loopback port that is bound but never listens, for as long as the object lives.
class RefusingPort {
public:
    RefusingPort() {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            int length = sizeof address;
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
            m_port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() {
        closesocket(m_socket);
        WSACleanup();
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return m_port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    SOCKET m_socket = INVALID_SOCKET;
    int m_port = 0;
};

}  // namespace robust
