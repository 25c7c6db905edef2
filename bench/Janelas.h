#pragma once

#include "bench/Principal.h"
#include "foundation/Globais.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>

// RodaBenchmarks for measures that drive windows: offscreen, with no box or window waiting for
// an answer, logged on as BENCH.
inline int RodaBenchmarksDeJanelas(int argc, char** argv, const std::function<void()>& encerra) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::ui::Respostas::liga();
    plat::ui::Roteiro::liga();
    OperadorAtual = "BENCH";
    return RodaBenchmarks(argc, argv, encerra);
}
