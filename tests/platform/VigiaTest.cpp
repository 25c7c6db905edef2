#include "platform/db/Vigia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using plat::db::Vigia;
using namespace std::chrono_literals;

namespace {

// What the watch did, seen from the calls' side. The server's answer to the question: at work,
// idle, or none at all (the network gone).
struct Registro {
    enum Resposta { Trabalha, Parado, Nenhuma };
    std::atomic<int> desistencias{0};
    std::atomic<int> consultas{0};
    std::atomic<Resposta> resposta{Nenhuma};
    std::atomic<bool> fim{false};

    Vigia::Acoes acoes() {
        return {[this] { ++desistencias; },
                [this](Vigia::Duracao, const std::function<bool()>&) -> std::optional<bool> {
                    ++consultas;
                    if (resposta == Nenhuma) return std::nullopt;
                    return resposta == Trabalha;
                },
                [this] { return fim.load(); },
                {}};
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

// No answer to the question either: given up at the bound, as a call with no sign from the
// server.
TEST(VigiaTest, SemRespostaEhDesistidoNoLimite) {
    Registro r;
    Vigia v(r.acoes(), 10ms);
    const auto inicio = std::chrono::steady_clock::now();
    v.inicio(100ms);
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 100ms);
    EXPECT_GE(r.consultas, 1);
    // Seen by a second call that shares the watch, the first one going on.
    EXPECT_TRUE(v.desistiu());
    EXPECT_TRUE(v.semSinal());
    EXPECT_TRUE(v.fim());
    EXPECT_EQ(r.desistencias, 1);
    // The next call starts clean.
    v.inicio(3600s);
    EXPECT_FALSE(v.fim());
    EXPECT_FALSE(v.semSinal());
}

TEST(VigiaTest, ServidorOcupadoNaoEhDesistido) {
    Registro r;
    r.resposta = Registro::Trabalha;
    Vigia v(r.acoes(), 10ms);
    v.inicio(30ms);
    // Asked again while it says it works, and never given up meanwhile.
    ASSERT_TRUE(Espera([&] { return r.consultas >= 3; }));
    EXPECT_EQ(r.desistencias, 0);
    // Once it no longer shows the call at work, the call is given up.
    r.resposta = Registro::Nenhuma;
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_TRUE(v.fim());
}

// A server that answers, twice, that the attachment is idle has long answered the call: its
// answer was lost, and the call is given up then, far before its bound. An answer that comes
// between the two questions ends the call first.
TEST(VigiaTest, RespostaPerdidaDesisteAntesDoLimite) {
    Registro r;
    r.resposta = Registro::Parado;
    Vigia v(r.acoes(), 10ms);
    const auto inicio = std::chrono::steady_clock::now();
    v.inicio(3600s);
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    const auto levou = std::chrono::steady_clock::now() - inicio;
    EXPECT_GE(levou, Vigia::kPergunta + Vigia::kConfirma);
    EXPECT_LT(levou, 60s);
    EXPECT_EQ(r.consultas, 2);
    EXPECT_FALSE(v.semSinal());
    EXPECT_TRUE(v.fim());

    v.inicio(3600s);
    ASSERT_TRUE(Espera([&] { return r.consultas == 3; }));
    EXPECT_FALSE(v.fim());
    std::this_thread::sleep_for(Vigia::kConfirma * 2);
    EXPECT_EQ(r.consultas, 3);
    EXPECT_EQ(r.desistencias, 1);
}

TEST(VigiaTest, AvisoDeFimDesisteDepoisDaCarencia) {
    Registro r;
    r.resposta = Registro::Trabalha;
    Vigia v(r.acoes(), 10ms);
    // Without a bound and with a server that works, only the end notice gives it up.
    v.inicio(0ms);
    const auto aviso = std::chrono::steady_clock::now();
    r.fim = true;
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - aviso, Vigia::kCarencia);
    EXPECT_TRUE(v.fim());
    EXPECT_TRUE(v.semSinal());
}

// The end's grace counts from the moment the end was first seen: a call begun after it ran out
// has only a short moment, not a grace of its own.
TEST(VigiaTest, CarenciaDoFimEhUmaSo) {
    Registro r;
    r.resposta = Registro::Trabalha;
    r.fim = true;
    Vigia::Acoes acoes = r.acoes();
    const auto prazo = std::chrono::steady_clock::now() - 1s;
    acoes.prazoDoFim = [prazo] { return prazo; };
    Vigia v(acoes, 10ms);
    const auto inicio = std::chrono::steady_clock::now();
    v.inicio(3600s);
    ASSERT_TRUE(Espera([&] { return r.desistencias > 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, Vigia::kFolgaNoFim);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, Vigia::kCarencia);
    // Never asked: the server's work no longer counts once the end's grace ran out.
    EXPECT_EQ(r.consultas, 0);
    EXPECT_TRUE(v.fim());
}

}  // namespace
