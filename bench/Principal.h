#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the registered measures with an installation root of their own, so that no setting of
// the user's is read or written; `encerra` closes what the measures kept open.
inline int RodaBenchmarks(int argc, char** argv, const std::function<void()>& encerra = {}) {
    QTemporaryDir raiz(QDir::tempPath() + "/calvira-bench-raiz-XXXXXX");
    qputenv("TESSMOR_DIR", raiz.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (encerra) encerra();
    benchmark::Shutdown();
    return 0;
}
