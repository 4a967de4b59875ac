#include "personal/setup.h"

void setup::connect_filters() {}
