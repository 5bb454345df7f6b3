#pragma once
// Names one timer of a timer manager; empty until a timer is set through it.

#include "CoreMinimal.h"

struct FTimerHandle
{
	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }

	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	FString ToString() const { return std::to_string(Handle); }
	friend uint32 GetTypeHash(const FTimerHandle& H) { return uint32(H.Handle ^ (H.Handle >> 32)); }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};

template <>
struct std::hash<FTimerHandle>
{
	size_t operator()(const FTimerHandle& H) const noexcept { return GetTypeHash(H); }
};
