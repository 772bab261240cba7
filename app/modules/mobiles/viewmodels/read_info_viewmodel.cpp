#include "modules/mobiles/viewmodels/read_info_viewmodel.h"

#include "config/async.h"

namespace mobiles {

QFuture<Json> ReadInfoViewmodel::getDeviceInfo() { return readyFuture(Json::object()); }

}  // namespace mobiles
