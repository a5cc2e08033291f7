// The vector Lyapunov orbits for processors with AVX-512, chosen at run time.
#include "engine/fast/lyapunov_orbit_vector.h"

#define ORBIT_SLOPES_NAME OrbitSlopesAvx512
#include "engine/fast/lyapunov_orbit_vector_impl.h"
