/*
 * Prints the program's name and exits with status 0, ignoring its arguments.
 */
#include "CoreMinimal.h"

#include <cstdio>

int main(int, char**)
{
	std::printf("NorvaSettingsDemo\n");
	return 0;
}
