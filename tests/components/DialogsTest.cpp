#include "ComponentsTest.h"
