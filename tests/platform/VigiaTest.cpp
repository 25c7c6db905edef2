#include "platform/db/Vigia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using plat::db::Vigia;
using namespace std::chrono_literals;

namespace {

// What the watch did, seen from the calls' side.
struct Registro {
    std::atomic<int> desistencias{0};
    std::atomic<int> consultas{0};
    std::atomic<bool> trabalhando{false};
    std::atomic<bool> fim{false};

    Vigia::Acoes acoes() {
        return {[this] { ++desistencias; },
                [this] {
                    ++consultas;
                    return trabalhando.load();
                },
                [this] { return fim.load(); }};
    }
};

// Until `cond` holds; a generous wait, so a loaded machine only makes it slower.
template <typename F>
bool Espera(F cond) {
    const auto ate = std::chrono::steady_clock::now() + 60s;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > ate) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(VigiaTest, ChamadaQueResponde) {
    Registro r;
    Vigia v(r.acoes(), 10ms);
    // Far within the bound: neither asked nor given up.
    v.inicio(3600s);
    EXPECT_FALSE(v.fim());
    EXPECT_EQ(r.consultas, 0);
    EXPECT_EQ(r.desistencias, 0);
    // No bound at all: never given up, however long it waits.
    v.inicio(0ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(v.fim());
    EXPECT_EQ(r.consultas + r.desistencias, 0);
}

TEST(VigiaTest, ServidorParadoEhDesistidoNoLimite) {
    Registro r;
    Vigia v(r.acoes(), 10ms);
    const auto inicio = std::chrono::steady_clock::now();
    v.inicio(100ms);
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 100ms);
    EXPECT_EQ(r.consultas, 1);
    // Seen by a second call that shares the watch, the first one going on.
    EXPECT_TRUE(v.desistiu());
    EXPECT_TRUE(v.fim());
    EXPECT_EQ(r.desistencias, 1);
    // The next call starts clean.
    v.inicio(3600s);
    EXPECT_FALSE(v.fim());
}

TEST(VigiaTest, ServidorOcupadoNaoEhDesistido) {
    Registro r;
    r.trabalhando = true;
    Vigia v(r.acoes(), 10ms);
    v.inicio(30ms);
    // Asked again a bound later while it says it works, and never given up meanwhile.
    ASSERT_TRUE(Espera([&] { return r.consultas >= 3; }));
    EXPECT_EQ(r.desistencias, 0);
    // Once it no longer shows the call at work, the call is given up.
    r.trabalhando = false;
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_TRUE(v.fim());
}

// The question is asked ahead of the bound, so that its answer counts against the bound: a call
// the server does not show at work is given up at its bound, not after the question's wait.
TEST(VigiaTest, ConsultaAntesDoLimite) {
    Registro r;
    std::atomic<std::chrono::steady_clock::time_point> perguntou{};
    Vigia::Acoes acoes = r.acoes();
    acoes.trabalha = [&] {
        perguntou = std::chrono::steady_clock::now();
        ++r.consultas;
        return false;
    };
    Vigia v(acoes, 10ms, 1s);
    const auto inicio = std::chrono::steady_clock::now();
    v.inicio(2s);
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 2s);
    EXPECT_LT(perguntou.load() - inicio, 2s);
    EXPECT_EQ(r.consultas, 1);
    EXPECT_TRUE(v.fim());
}

TEST(VigiaTest, AvisoDeFimDesisteDepoisDaCarencia) {
    Registro r;
    r.trabalhando = true;
    Vigia v(r.acoes(), 10ms);
    // Without a bound and with a server that works, only the end notice gives it up.
    v.inicio(0ms);
    const auto aviso = std::chrono::steady_clock::now();
    r.fim = true;
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - aviso, Vigia::kCarencia);
    EXPECT_TRUE(v.fim());
}

}  // namespace
