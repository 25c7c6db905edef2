/*
 * Opens a serial pair from both ends through AbreSerial and checks that bytes written on one side
 * come out on the other under each flow setting tried; a path that is no device must be refused
 * and must not be created.
 */
#include "platform/device/PortaSerial.h"
#include "tests/support/ParSerial.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace dev = plat::device;

TEST(SerialTest, AbreOParDeTerminaisEPassaBytes) {
    teste::ParSerial par;
    ASSERT_TRUE(par.pronto());
    for (dev::Fluxo f : {dev::Fluxo::Nenhum, dev::Fluxo::DtrDsr}) {
        dev::ConfigSerial c;
        c.caminho = par.programa();
        c.fluxo = f;
        c.parada = dev::BitsDeParada(QStringLiteral("s1,5"));
        QString erro;
        auto p = dev::AbreSerial(c, &erro);
        ASSERT_TRUE(p) << erro.toStdString();
        EXPECT_EQ(p->stopBits(), QSerialPort::TwoStop);
        auto outro = dev::AbreSerial({par.aparelho()});
        ASSERT_TRUE(outro);
        p->write("\x1b\x76\x8c", 3);
        ASSERT_TRUE(p->waitForBytesWritten(2000));
        // The three bytes may come in pieces, so reads are joined until all are in or a wait of 2
        // seconds brings nothing.
        QByteArray lido;
        while (lido.size() < 3 && outro->waitForReadyRead(2000)) lido += outro->readAll();
        EXPECT_EQ(lido, QByteArray("\x1b\x76\x8c", 3));
    }
}

TEST(SerialTest, RecusaPortaQueNaoEAparelho) {
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/COM9");
    QString erro;
    EXPECT_FALSE(dev::AbreSerial({arquivo}, &erro));
    EXPECT_FALSE(QFile::exists(arquivo));  // never created as a plain file
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path now exists as a plain file, so existing is not enough to be opened.
    EXPECT_FALSE(dev::AbreSerial({arquivo}, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

}  // namespace
