#include "platform/print/Impressora.h"

#include "platform/print/Interno.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Modal.h"
#include "tests/support/ImpressoraUsb.h"
#include "tests/support/PortaMuda.h"
#include "tests/support/TerminalLento.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace plat::print;

namespace {

using Relogio = std::chrono::steady_clock;
using ms = std::chrono::milliseconds;

// Lines of `colunas` characters and CR LF, cut at `bytes`.
QByteArray linhas(char c, int bytes, int colunas = 40) {
    QByteArray r;
    while (r.size() < bytes) r += QByteArray(colunas, c) + "\r\n";
    return r.left(bytes);
}

long long emMs(Relogio::duration d) {
    return std::chrono::duration_cast<ms>(d).count();
}

TEST(Impressora, NomesDePortaViramDispositivos) {
    EXPECT_EQ(caminhoPorta("COM1"), "/dev/ttyS0");
    EXPECT_EQ(caminhoPorta("com3"), "/dev/ttyS2");
    EXPECT_EQ(caminhoPorta(" COM10 "), "/dev/ttyS9");
    const QString lpt = caminhoPorta("LPT2");
    EXPECT_TRUE(lpt == "/dev/usb/lp1" || lpt == "/dev/lp1") << lpt.toStdString();
    EXPECT_EQ(caminhoPorta("LPT1", " /dev/usb/lp3 "), "/dev/usb/lp3");
    EXPECT_EQ(caminhoPorta("/tmp/porta.txt"), "/tmp/porta.txt");
    EXPECT_EQ(caminhoPorta("COM0"), "COM0");
    EXPECT_EQ(caminhoPorta("USB"), "USB");
}

TEST(Impressora, BytesBrutosEmCp1252ComCrLf) {
    Documento d;
    d.linhas = {"Ação", "", "€ 5"};
    d.antes = "\x0E";
    d.depois = QByteArray("\x1D\xF9\x00\x8C", 4);
    EXPECT_EQ(bytesBrutos(d),
              QByteArray("\x0E\r\nA\xE7\xE3o\r\n\r\n\x80 5\r\n\x1D\xF9\x00\x8C\r\n", 22));
    d.antes.clear();
    d.depois.clear();
    EXPECT_EQ(bytesBrutos(d), QByteArray("A\xE7\xE3o\r\n\r\n\x80 5\r\n"));
}

TEST(Impressora, GravacaoSeparaFilasBrutasDasPintadas) {
    Gravacao::liga({{"Termica", true}, {"Laser", false}}, "Laser");
    EXPECT_EQ(impressoras(), QStringList({"Termica", "Laser"}));
    EXPECT_EQ(impressoraPadrao(), "Laser");
    EXPECT_EQ(escolheFila("Termica"), "Termica");
    EXPECT_EQ(escolheFila("termica"), "Laser");  // names are compared exactly
    Documento d;
    d.linhas = {QString(QChar(0x12)), "TOTAL\t10", ""};
    d.tamanhoFonte = 12;
    d.antes = "\x0E";
    imprime("Laser", d);
    imprime("Termica", d);
    ASSERT_EQ(Gravacao::trabalhos().size(), 2u);
    // Painted: control characters left out, and a line of control bytes only leaves no blank.
    EXPECT_EQ(Gravacao::trabalhos()[0].linhas, QStringList({"TOTAL10", ""}));
    EXPECT_EQ(Gravacao::trabalhos()[0].tamanhoFonte, 12);
    EXPECT_EQ(Gravacao::trabalhos()[1].bytes, QByteArray("\x0E\r\n\x12\r\nTOTAL\t10\r\n\r\n"));
    EXPECT_THROW(imprime("Outra", d), ErroImpressao);
    Gravacao::desliga();
}

TEST(Impressora, PortaEmArquivoEDispositivoExclusivo) {
    QTemporaryDir dir;
    const QString arq = dir.filePath("porta.bin");
    gravaPorta(arq, "AB\r\n");
    gravaPorta(arq, "CD\r\n");  // rewritten, as a port opened for writing
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "CD\r\n");
    // A port that is not there is told with the system's reason in the program's words.
    for (const QString& falta :
         {dir.filePath("falta/porta"), QStringLiteral("/dev/nao-existe-lp9")}) {
        try {
            gravaPorta(falta, "x");
            ADD_FAILURE() << falta.toStdString();
        } catch (const ErroImpressao& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Erro de E/S em %1: arquivo ou pasta inexistente").arg(falta));
        }
    }

    // A file standing for a port is its owner's alone.
    const mode_t mascara = ::umask(0);
    gravaPorta(dir.filePath("nova.bin"), "x");
    ::umask(mascara);
    EXPECT_EQ(QFile(dir.filePath("nova.bin")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    Porta a, b;
    ASSERT_TRUE(a.abre(arq));
    EXPECT_FALSE(b.abre(arq));  // held without sharing
    EXPECT_TRUE(a.escreve("12"));
    a.fecha();
    EXPECT_FALSE(a.escreve("34"));
    EXPECT_TRUE(b.abre(arq));
    EXPECT_FALSE(Porta().abre(dir.filePath("nova")));
}

// A printer switched off or out of paper takes nothing and does not fail: the write fails by
// its deadline, through a port of its own and through an open one, and a SIGTERM ends the wait.
TEST(Impressora, PortaQueNaoAceitaFalhaNoPrazo) {
    QTemporaryDir dir;
    const QByteArray muito(1 << 20, 'x');
    for (const auto estado : {teste::PortaMuda::Desligada, teste::PortaMuda::SemPapel}) {
        SCOPED_TRACE(estado);
        teste::PortaMuda porta(dir.filePath("lp"), estado);
        EXPECT_THROW(gravaPorta(porta.caminho(), muito, std::chrono::milliseconds(200)),
                     ErroImpressao);
        if (estado == teste::PortaMuda::SemPapel) {
            Porta p;
            ASSERT_TRUE(p.abre(porta.caminho()));
            EXPECT_FALSE(p.escreve(muito, std::chrono::milliseconds(200)));
            EXPECT_FALSE(p.aberta());
        }
        EXPECT_FALSE(porta.socorreu());
    }

    plat::ui::EncerraComSigterm([] {});
    teste::PortaMuda porta(dir.filePath("lp"), teste::PortaMuda::SemPapel);
    ::raise(SIGTERM);
    EXPECT_THROW(gravaPorta(porta.caminho(), "x", std::chrono::hours(1)), ErroImpressao);
    EXPECT_FALSE(porta.socorreu());
    // The main loop reads the signal.
    EXPECT_TRUE(QTest::qWaitFor([] { return plat::ui::ProgramaEncerrando(); }, 60000));
    EXPECT_THROW(gravaPorta(porta.caminho(), "x", std::chrono::hours(1)), ErroImpressao);
    plat::ui::CancelaEncerramento();
    plat::ui::EncerraComSigterm({});
}

// A printer that keeps taking bytes, however slowly, gets the whole job, once; one that takes its
// buffer's worth and then no more still fails by the deadline.
TEST(ImpressoraTest, ImpressoraLentaRecebeOTrabalhoInteiro) {
    QTemporaryDir dir;
    QByteArray trabalho;
    for (int i = 0; trabalho.size() < 20000; ++i)
        trabalho += QByteArray::number(i).rightJustified(38, '.') + "\r\n";
    trabalho.truncate(20000);
    {
        teste::PortaMuda lenta(dir.filePath("lenta"), teste::PortaMuda::Lenta);
        try {
            gravaPorta(lenta.caminho(), trabalho);
            // What the pipe still holds reaches the printer after the port is closed.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return lenta.recebido().size() >= trabalho.size(); }, 60000));
        } catch (const ErroImpressao& e) {
            ADD_FAILURE() << e.what();
        }
        const QByteArray recebido = lenta.recebido();
        EXPECT_EQ(recebido.size(), trabalho.size());
        EXPECT_TRUE(recebido == trabalho);
    }
    // Having taken its pipe's worth it takes no more, and the deadline counts from its last byte
    // (a short one here).
    teste::PortaMuda parada(dir.filePath("parada"), teste::PortaMuda::Parada);
    EXPECT_THROW(gravaPorta(parada.caminho(), trabalho, std::chrono::seconds(2)), ErroImpressao);
    EXPECT_FALSE(parada.socorreu());
}

// A serial printer whose buffer is full of the earlier tickets frees room only by chunks as it
// prints them, seconds apart: a kitchen ticket of 40-column lines, handed to the port's queue
// at once, still gets through whole and untold, at the slowest sound line speed and at an impact
// printer's pace. A pseudo-terminal frees room each time its reader has taken 512 bytes: 4 s at
// 120 bytes a second, 6 s at 2 lines a second.
TEST(ImpressoraTest, TerminalQueLiberaEmBlocosRecebeOTrabalhoInteiro) {
    const struct {
        const char* nome;
        teste::TerminalLento::Ritmo ritmo;
    } casos[] = {{"120 bytes por segundo", {120, ms(0)}},
                 {"uma linha a cada meio segundo", {0, ms(500)}}};
    QStringList ofertas;
    defineOferta([&](const QString& nome, const QString& causa) {
        ofertas << nome + ": " + causa;
        return false;
    });
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ofertas.clear();
        const QByteArray anterior = linhas('a', 2000);
        const QByteArray comanda = linhas('c', 935);
        teste::TerminalLento impressora(caso.ritmo);
        ASSERT_TRUE(impressora.pronto());
        // An earlier ticket, and the rest of the buffer filled through the device, so that the
        // ticket starts on a full one.
        try {
            gravaPorta(impressora.caminho(), anterior);
        } catch (const ErroImpressao& e) {
            ADD_FAILURE() << e.what();
        }
        const QByteArray outros = impressora.enche(linhas('b', 42));
        ASSERT_FALSE(outros.isEmpty());
        impressora.comeca();
        const auto inicio = Relogio::now();
        std::optional<bool> feito;
        Relogio::time_point quando;
        entregaNaPorta(impressora.caminho(), {comanda, "Pedido da cozinha 1", [&](bool impresso) {
                                                  feito = impresso;
                                                  quando = Relogio::now();
                                              }});
        const auto devolveu = Relogio::now();
        EXPECT_TRUE(QTest::qWaitFor([&] { return feito.has_value(); }, 60000));
        EXPECT_EQ(feito, std::optional<bool>(true));
        EXPECT_TRUE(ofertas.isEmpty()) << ofertas.join('|').toStdString();
        // Handed over, not waited for: the port took it long after the call returned, having
        // found its buffer full.
        EXPECT_LT(devolveu - inicio, quando - devolveu);
        EXPECT_GT(quando - inicio, std::chrono::seconds(1));
        impressora.esvazia();
        const QByteArray tudo = anterior + outros + comanda;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return impressora.recebido().size() >= tudo.size(); }, 60000));
        EXPECT_TRUE(impressora.recebido() == tudo);
    }
    EXPECT_TRUE(filasOciosas());
    defineOferta({});
}

// A port that takes nothing is told once, naming its job, within the deadline, while the job
// behind it waits for the answer: "try again" sends only what the port had not taken, "no" gives
// the job up and the next one is offered on its own. Each job comes out whole, once, in order.
TEST(ImpressoraTest, PortaParadaDizUmaVezEGuardaAFila) {
    const ms folga(2500);
    struct Oferta {
        QString texto;
        Relogio::duration quando;
        int concluidos;  // jobs done when it was asked
    };
    std::vector<Oferta> ofertas;
    std::vector<std::pair<char, bool>> concluidos;
    Relogio::time_point inicio;
    std::function<bool()> responde;
    defineOferta([&](const QString& nome, const QString& causa) {
        ofertas.push_back({nome + ": " + causa, Relogio::now() - inicio, int(concluidos.size())});
        return responde();
    });
    const auto entrega = [&](const QString& caminho, char c, const QByteArray& bytes) {
        entregaNaPorta(caminho,
                       {bytes, QStringLiteral("Trabalho %1").arg(c), [&concluidos, c](bool ok) {
                            concluidos.push_back({c, ok});
                        }});
    };
    // Jobs A and B to the printer, until both are done; what it printed, once it printed all.
    const auto imprime = [&](teste::TerminalLento& impressora, const QByteArray& a,
                             const QByteArray& b, qsizetype espera) {
        ofertas.clear();
        concluidos.clear();
        inicio = Relogio::now();
        entrega(impressora.caminho(), 'A', a);
        entrega(impressora.caminho(), 'B', b);
        EXPECT_TRUE(QTest::qWaitFor([&] { return concluidos.size() == 2; }, 60000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return impressora.recebido().size() >= espera; }, 60000));
        return impressora.recebido();
    };
    const auto parada = [](const teste::TerminalLento& impressora) {
        return "Erro de E/S em " + impressora.caminho() + ": a porta não aceitou os dados a tempo";
    };
    {
        SCOPED_TRACE("tenta de novo");
        // Not printing: it takes what its buffer holds of the first job, then nothing.
        teste::TerminalLento impressora({0, ms(500)});
        ASSERT_TRUE(impressora.pronto());
        const QByteArray a = linhas('a', 30000), b = linhas('b', 500);
        responde = [&] {
            impressora.esvazia();
            return true;
        };
        EXPECT_TRUE(imprime(impressora, a, b, a.size() + b.size()) == a + b);
        ASSERT_EQ(ofertas.size(), 1u);
        EXPECT_EQ(ofertas[0].texto, "Trabalho A: " + parada(impressora));
        EXPECT_EQ(ofertas[0].concluidos, 0);
        EXPECT_GE(ofertas[0].quando, kPrazoPorta);
        EXPECT_LT(ofertas[0].quando, kPrazoPorta + folga);
        EXPECT_EQ(concluidos, (std::vector<std::pair<char, bool>>{{'A', true}, {'B', true}}));
    }
    SCOPED_TRACE("desiste");
    teste::TerminalLento impressora({0, ms(500)});
    ASSERT_TRUE(impressora.pronto());
    const QByteArray outros = impressora.enche(linhas('o', 42));
    const QByteArray a = linhas('a', 500), b = linhas('b', 500);
    bool primeira = true;
    responde = [&] {
        if (std::exchange(primeira, false)) return false;
        impressora.esvazia();
        return true;
    };
    EXPECT_TRUE(imprime(impressora, a, b, outros.size() + b.size()) == outros + b);
    ASSERT_EQ(ofertas.size(), 2u);
    EXPECT_EQ(ofertas[0].texto, "Trabalho A: " + parada(impressora));
    EXPECT_EQ(ofertas[1].texto, "Trabalho B: " + parada(impressora));
    EXPECT_EQ(ofertas[1].concluidos, 1);
    EXPECT_EQ(concluidos, (std::vector<std::pair<char, bool>>{{'A', false}, {'B', true}}));
    EXPECT_TRUE(filasOciosas());
    defineOferta({});
}

// A printer that takes a whole job and then nothing more (out of paper right after a receipt)
// holds the next job only for the deadline, however lately it took bytes: a FIFO whose pipe the
// first job filled, and a terminal filled as the one above but printing nothing.
TEST(ImpressoraTest, PortaQueParaDepoisDeUmTrabalhoFalhaNoPrazo) {
    const QByteArray cupom = linhas('c', 1680);
    const QString motivo = QStringLiteral("a porta não aceitou os dados a tempo");
    const ms folga(2500);
    const auto proximo = [&](const QString& caminho) {
        const auto inicio = Relogio::now();
        try {
            gravaPorta(caminho, cupom);
            ADD_FAILURE() << "o cupom foi aceito";
        } catch (const ErroImpressao& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(motivo)) << e.what();
        }
        const auto levou = Relogio::now() - inicio;
        EXPECT_GE(levou, kPrazoPorta) << emMs(levou) << " ms";
        EXPECT_LT(levou, kPrazoPorta + folga) << emMs(levou) << " ms";
    };
    QTemporaryDir dir;
    {
        SCOPED_TRACE("FIFO");
        teste::PortaMuda fifo(dir.filePath("lp"), teste::PortaMuda::Parada);
        EXPECT_NO_THROW(gravaPorta(fifo.caminho(), linhas('a', 4096)));
        proximo(fifo.caminho());
        EXPECT_FALSE(fifo.socorreu());
    }
    SCOPED_TRACE("terminal");
    teste::TerminalLento impressora({120, ms(0)});
    ASSERT_TRUE(impressora.pronto());
    EXPECT_NO_THROW(gravaPorta(impressora.caminho(), linhas('a', 2000)));
    ASSERT_FALSE(impressora.enche(linhas('b', 42)).isEmpty());
    proximo(impressora.caminho());
}

// A printer that keeps taking bytes, too slowly for the job, is given up at the job's bound,
// not long after it, with the stalled port's text: through a port of its own, where the bound
// counts the job's lines as well as its length, and line by line through an open one.
TEST(ImpressoraTest, PortaQueGotejaFalhaNoLimiteDoTrabalho) {
    // Lenta frees its pipe about every 4 s, within the deadline set here, and would take 20 s
    // for the job: only the job's bound, the deadline plus the longer of the length at this rate
    // and the lines at this pace, stops it.
    const ms prazo(6000);
    const ms folga = prazo / 2;
    constexpr int kBytesPorSegundo = 20000;
    const ms porLinha(10);
    const auto limite = [&](qsizetype bytes, qsizetype linhas) {
        return prazo + std::max<ms>(ms(bytes * 1000 / kBytesPorSegundo), porLinha * linhas);
    };
    const QString motivo = QStringLiteral("a porta não aceitou os dados a tempo");
    QByteArray emLinhas;
    while (emLinhas.size() < 20000) emLinhas += QByteArray(38, 'x') + "\r\n";
    const struct {
        const char* nome;
        QByteArray trabalho;
    } casos[] = {{"sem linhas", QByteArray(20000, 'x')}, {"em linhas", emLinhas}};
    QTemporaryDir dir;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        teste::PortaMuda lenta(dir.filePath("goteja"), teste::PortaMuda::Lenta);
        const auto inicio = Relogio::now();
        try {
            gravaPorta(lenta.caminho(), caso.trabalho, prazo, kBytesPorSegundo, porLinha);
            ADD_FAILURE() << "o trabalho inteiro foi aceito";
        } catch (const ErroImpressao& e) {
            const auto levou = Relogio::now() - inicio;
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(motivo)) << e.what();
            const auto ate = limite(caso.trabalho.size(), caso.trabalho.count('\n'));
            EXPECT_GE(levou, ate);
            EXPECT_LT(levou, ate + folga);
        }
        EXPECT_LT(lenta.recebido().size(), caso.trabalho.size());
        EXPECT_FALSE(lenta.socorreu());
    }
    teste::PortaMuda lenta(dir.filePath("linhas"), teste::PortaMuda::Lenta);
    Porta p;
    ASSERT_TRUE(p.abre(lenta.caminho()));
    const QByteArray linha = QByteArray(40, 'x') + "\r\n";
    qsizetype aceito = 0;
    const auto inicio = Relogio::now();
    while (aceito < emLinhas.size() && p.escreve(linha, prazo, kBytesPorSegundo, porLinha))
        aceito += linha.size();
    const auto levou = Relogio::now() - inicio;
    EXPECT_LT(aceito, emLinhas.size());
    // The bound grows with each line given, the one refused included.
    const qsizetype dado = aceito + linha.size();
    EXPECT_GE(levou, limite(dado, dado / linha.size()));
    EXPECT_LT(levou, limite(dado, dado / linha.size()) + folga);
    EXPECT_FALSE(p.aberta());
    EXPECT_FALSE(lenta.socorreu());
}

// What a port's queue told: the offers, and each job's end in order.
struct Relato {
    QStringList ofertas;
    std::vector<std::pair<QString, bool>> concluidos;
    std::function<bool(const QString& nome)> responde = [](const QString&) { return false; };

    void limpa() {
        ofertas.clear();
        concluidos.clear();
    }
    Relato() {
        defineOferta([this](const QString& nome, const QString& causa) {
            ofertas << nome + ": " + causa;
            return responde(nome);
        });
    }
    ~Relato() { defineOferta({}); }
    void entrega(const QString& caminho, const QString& nome, const QByteArray& bytes) {
        entregaNaPorta(caminho, {bytes, nome, [this, nome](bool ok) {
                                     concluidos.push_back({nome, ok});
                                 }});
    }
};

// A USB printer's driver takes a write into a block in flight and returns at once, and kills at
// the close what the printer has not taken: a job is told printed only once the device is
// writable again, on the spot as in the queue, at a fast pace and at an impact printer's behind
// a full buffer; the blocks are small enough that 600 bytes at 80 a second show progress within
// the silence bound. A printer that does not take the last block gets the offer, not the word
// printed, and its block stays in flight until it is answered; the offer says why where the
// driver does (here its status request fails).
TEST(ImpressoraTest, UsbEsperaOBlocoAntesDeFechar) {
    const struct {
        const char* nome;
        bool naFila;
        int bytesPorSegundo;
        int bytes;
    } casos[] = {{"no ato, um bloco", false, 20000, 100},
                 {"no ato, rápida", false, 20000, 700},
                 {"na fila, rápida", true, 20000, 700},
                 {"no ato, ao passo de uma matricial", false, 80, 600},
                 {"na fila, ao passo de uma matricial", true, 80, 600}};
    Relato relato;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        teste::ImpressoraUsb impressora(caso.bytesPorSegundo);
        ASSERT_TRUE(impressora.pronto()) << impressora.erro().toStdString();
        relato.limpa();
        const QByteArray antes = caso.naFila ? linhas('a', 42) : QByteArray();
        const QByteArray trabalho = linhas('t', caso.bytes);
        try {
            if (caso.naFila) relato.entrega(impressora.caminho(), "Anterior", antes);
            relato.entrega(impressora.caminho(), "Cupom", trabalho);
        } catch (const ErroImpressao& e) {
            ADD_FAILURE() << e.what();
        }
        const int esperados = caso.naFila ? 2 : 1;
        // Many times the printer's own time, and no more: a job lost at the close is told at
        // once, one cut by the silence bound at 7 s.
        const int limite = 10000 + 3000 * (antes.size() + trabalho.size()) / caso.bytesPorSegundo;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return int(relato.concluidos.size()) == esperados || !relato.ofertas.isEmpty(); },
            limite));
        EXPECT_TRUE(relato.ofertas.isEmpty()) << relato.ofertas.join('|').toStdString();
        EXPECT_EQ(int(relato.concluidos.size()), esperados);
        if (!relato.concluidos.empty()) {
            EXPECT_EQ(relato.concluidos.back(), std::make_pair(QString("Cupom"), true));
        }
        EXPECT_EQ(impressora.largados(), 0);
        EXPECT_TRUE(impressora.recebido() == antes + trabalho)
            << impressora.recebido().size() << " de " << (antes + trabalho).size() << " bytes";
        EXPECT_LE(impressora.maiorBloco(), 256);
        EXPECT_TRUE(QTest::qWaitFor(filasOciosas, limite));
    }

    SCOPED_TRACE("parada no último bloco");
    teste::ImpressoraUsb impressora(0);
    ASSERT_TRUE(impressora.pronto()) << impressora.erro().toStdString();
    impressora.falhaNoEstado(EIO);
    relato.limpa();
    const QByteArray trabalho = linhas('p', 100);
    qsizetype largadosNaOferta = -1;
    relato.responde = [&](const QString&) {
        largadosNaOferta = impressora.largados();
        impressora.defineRitmo(20000);
        return true;
    };
    const auto inicio = Relogio::now();
    relato.entrega(impressora.caminho(), "Cupom", trabalho);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !relato.concluidos.empty(); }, 30000));
    EXPECT_GE(Relogio::now() - inicio, kPrazoPorta);
    EXPECT_EQ(relato.ofertas, QStringList("Cupom: Erro de E/S em " + impressora.caminho() +
                                          ": erro de entrada e saída no dispositivo"));
    EXPECT_EQ(largadosNaOferta, 0);
    EXPECT_EQ(relato.concluidos, (std::vector<std::pair<QString, bool>>{{"Cupom", true}}));
    EXPECT_TRUE(impressora.recebido() == trabalho);
    EXPECT_EQ(impressora.largados(), 0);
    EXPECT_TRUE(QTest::qWaitFor(filasOciosas, 30000));
}

// A USB printer pulled out with the last block of a job in flight loses that block: the job is
// offered, not told printed, and tried again once the printer is back it comes out whole.
TEST(ImpressoraTest, UsbDesligadaNoUltimoBlocoMandaOBlocoDeNovo) {
    teste::ImpressoraUsb impressora(0);
    ASSERT_TRUE(impressora.pronto()) << impressora.erro().toStdString();
    Relato relato;
    relato.responde = [&](const QString&) {
        impressora.desliga(false);
        impressora.defineRitmo(20000);
        return true;
    };
    const QByteArray trabalho = linhas('d', 100);
    relato.entrega(impressora.caminho(), "Cupom", trabalho);
    EXPECT_EQ(impressora.maiorBloco(), trabalho.size());
    impressora.desliga(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !relato.concluidos.empty(); }, 10000));
    EXPECT_EQ(relato.ofertas, QStringList("Cupom: Erro de E/S em " + impressora.caminho() +
                                          ": erro de entrada e saída no dispositivo"));
    EXPECT_EQ(relato.concluidos, (std::vector<std::pair<QString, bool>>{{"Cupom", true}}));
    EXPECT_EQ(impressora.largados(), trabalho.size());
    EXPECT_TRUE(impressora.recebido() == trabalho) << impressora.recebido().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(filasOciosas, 30000));
}

// The status byte of a USB or parallel printer's driver names why it takes nothing.
TEST(ImpressoraTest, EstadoDaImpressoraDizPorQueParou) {
    const struct {
        int estado;
        const char* motivo;
    } casos[] = {{LP_PSELECD | LP_PERRORP | LP_PBUSY, ""},
                 {LP_PSELECD | LP_PERRORP, ""},
                 {LP_PSELECD | LP_POUTPA, "sem papel"},
                 {LP_POUTPA, "sem papel"},
                 {LP_PERRORP, "desligada"},
                 {0, "desligada"}};
    for (const auto& caso : casos)
        EXPECT_EQ(plat::print::interno::motivoDoEstado(caso.estado), QString(caso.motivo))
            << caso.estado;
}

// Jobs for one printer go one at a time, in order, whatever path names it (a link, the device):
// each is written whole before the next is opened, and the printer, open to one writer at a
// time, takes all of them.
TEST(ImpressoraTest, UmTrabalhoPorVezEmCadaImpressora) {
    teste::ImpressoraUsb impressora(20000);
    ASSERT_TRUE(impressora.pronto()) << impressora.erro().toStdString();
    QTemporaryDir dir;
    const QString link = dir.filePath("lp");
    ASSERT_EQ(::symlink(QFile::encodeName(impressora.caminho()).constData(),
                        QFile::encodeName(link).constData()),
              0);
    Relato relato;
    const QByteArray a = linhas('a', 900), b = linhas('b', 900), c = linhas('c', 900);
    bool recusou = false;
    try {
        relato.entrega(impressora.caminho(), "A", a);
        relato.entrega(link, "B", b);
        relato.entrega(impressora.caminho(), "C", c);
    } catch (const ErroImpressao& e) {
        recusou = true;
        ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return relato.concluidos.size() == 3 || !relato.ofertas.isEmpty() || recusou; },
        10000));
    EXPECT_TRUE(relato.ofertas.isEmpty()) << relato.ofertas.join('|').toStdString();
    EXPECT_EQ(relato.concluidos,
              (std::vector<std::pair<QString, bool>>{{"A", true}, {"B", true}, {"C", true}}));
    EXPECT_TRUE(impressora.recebido() == a + b + c);
    EXPECT_TRUE(QTest::qWaitFor(filasOciosas, 30000));
}

// While a job's offer is open, the jobs behind it wait: nothing of them reaches the printer,
// though it takes bytes again, until the offer is answered; then they go in order, after the
// job tried again or without the one given up.
TEST(ImpressoraTest, TrabalhosEsperamAtrasDoQueFalhou) {
    const struct {
        const char* nome;
        bool deNovo;
    } casos[] = {{"tenta de novo", true}, {"desiste", false}};
    Relato relato;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        teste::ImpressoraUsb impressora(20000);
        ASSERT_TRUE(impressora.pronto()) << impressora.erro().toStdString();
        impressora.recusa(true);
        relato.limpa();
        QByteArray naOferta("-");
        std::vector<std::pair<QString, bool>> concluidosNaOferta;
        relato.responde = [&](const QString&) {
            impressora.recusa(false);
            QTest::qWait(500);
            naOferta = impressora.recebido();
            concluidosNaOferta = relato.concluidos;
            return caso.deNovo;
        };
        const QByteArray a = linhas('a', 300), b = linhas('b', 300), c = linhas('c', 300);
        const auto inicio = Relogio::now();
        bool recusou = false;
        try {
            relato.entrega(impressora.caminho(), "A", a);
            relato.entrega(impressora.caminho(), "B", b);
            relato.entrega(impressora.caminho(), "C", c);
        } catch (const ErroImpressao& e) {
            recusou = true;
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return relato.concluidos.size() == 3 || relato.ofertas.size() > 1 || recusou; },
            10000));
        EXPECT_LT(Relogio::now() - inicio, kPrazoPorta);
        EXPECT_EQ(relato.ofertas, QStringList("A: Erro de E/S em " + impressora.caminho() +
                                              ": erro de entrada e saída no dispositivo"));
        EXPECT_TRUE(naOferta.isEmpty()) << naOferta.toStdString();
        EXPECT_TRUE(concluidosNaOferta.empty());
        EXPECT_EQ(relato.concluidos, (std::vector<std::pair<QString, bool>>{
                                         {"A", caso.deNovo}, {"B", true}, {"C", true}}));
        EXPECT_TRUE(impressora.recebido() == (caso.deNovo ? a : QByteArray()) + b + c);
        EXPECT_TRUE(QTest::qWaitFor(filasOciosas, 30000));
    }
}

}  // namespace
