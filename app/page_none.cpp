// Outside the browser there is no page: every screen is run as it comes.
#include "app/web_keep.h"

namespace vorendal {

Screen startPage(Session&, Screen next) { return next; }

Screen pageScreen(Session&, Screen next) { return next; }

}  // namespace vorendal
