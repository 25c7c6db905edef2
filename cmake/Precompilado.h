// The Qt and standard headers nearly every unit parses, compiled once for all of them.
#pragma once

#include <QtCore>
#include <QtGui>
#include <QtPrintSupport>
#include <QtWidgets>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>
