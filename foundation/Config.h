#pragma once

#include <QString>
#include <QStringList>

// Folders of the installation: <root> stands for c:\Tessmor\, <root>/Dorvel for the product folder.
// The root is $TESSMOR_DIR, else $XDG_DATA_HOME/Tessmor, else ~/.local/share/Tessmor.
QString PastaTessmor();
QString PastaDorvel();
QString PastaImagens();
QString CaminhoBancoLocal();

// Settings files addressed by line (from 0) in the product folder unless a path is given.
// A missing file or line gives the empty text; the caller applies its default.
QString LeLinhaConfig(const QString& arquivo, int linha);
// Writes the whole file, every line in order. Throws std::runtime_error on failure.
void GravaConfig(const QString& arquivo, const QStringList& linhas);
// A one-line counter bumped at every sale, rewritten in place (plat::text::regravaLinhas).
void GravaContadorConfig(const QString& arquivo, const QString& valor);
// Path of a settings file: a bare name lies in the product folder.
QString CaminhoConfig(const QString& arquivo);

// The installation's own settings (secrets and machine paths), one file in the root,
// readable by its owner only, created with its defaults on first use.
namespace Instalacao {
QString valor(const QString& chave);
void grava(const QString& chave, const QString& valor);
QString caminho();
// Creates the file with its defaults when it is missing: the first start does so before it asks
// anything, so that the file can be edited from then on.
void prepara();

QString SenhaAdministrador();
QString SenhaPrimeiroAcesso();
// Path of the database file on a server (the server's own file system).
QString CaminhoBancoServidor();
// Device that a port name such as LPT1 or COM2 stands for, or empty for the built-in rule.
QString DispositivoPorta(const QString& porta);
QString Calculadora();
// Seconds a call waits for the server's answer before the attachment is given up, from 1 to 600.
// A value past 600 is taken as 600; any other that is no whole number in that range (none, 0,
// below it, a fraction, a word) as the default, 30. Either is told once on the standard error.
int LimiteRespostaServidor();
}  // namespace Instalacao
