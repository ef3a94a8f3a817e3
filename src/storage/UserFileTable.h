// The ten user data file descriptors of the script host. (Skeleton: empty.)
#pragma once

class UserFileTable {};
