#include "core/unthrottled.h"

#include <atomic>

namespace vardoke::core {
namespace {

std::atomic<bool> g_unthrottled{false};

}  // namespace

void set_unthrottled(bool on) { g_unthrottled.store(on, std::memory_order_relaxed); }

bool unthrottled() { return g_unthrottled.load(std::memory_order_relaxed); }

}  // namespace vardoke::core
