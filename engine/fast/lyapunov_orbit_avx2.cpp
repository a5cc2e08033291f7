// The vector Lyapunov orbits for processors with AVX2 and FMA, chosen at run
// time.
#include "engine/fast/lyapunov_orbit_vector.h"

#define ORBIT_SLOPES_NAME OrbitSlopesAvx2
#include "engine/fast/lyapunov_orbit_vector_impl.h"
