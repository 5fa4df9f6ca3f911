#pragma once

namespace endstone {

/// A horizontal rule; answers null.
class Divider {};

}  // namespace endstone
