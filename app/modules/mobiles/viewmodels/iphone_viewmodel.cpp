#include "modules/mobiles/viewmodels/iphone_viewmodel.h"

#include "config/async.h"

namespace mobiles {

QFuture<Json> IphoneViewmodel::getDeviceInfo() { return readyFuture(Json::object()); }

}  // namespace mobiles
