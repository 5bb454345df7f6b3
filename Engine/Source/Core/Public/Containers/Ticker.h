#pragma once
// FTSTicker: callbacks run once per Tick (every frame for the core ticker,
// ticked by FCoreFrame::BeginFrame), or once their delay has passed. A
// callback that returns false is removed. Adding and removing is safe from
// any thread and from inside a callback; a callback added during a tick
// first runs at the next tick.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"

#include <memory>

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class FTSTicker
{
public:
	struct FElement;
	struct FState;

	/** Names one registered callback; valid while the callback is registered. */
	class FDelegateHandle
	{
	public:
		FDelegateHandle() = default;
		bool IsValid() const;
		void Reset() { Element.reset(); }
		bool operator==(const FDelegateHandle& Other) const
		{
			return !Element.owner_before(Other.Element) && !Other.Element.owner_before(Element);
		}
		bool operator!=(const FDelegateHandle& Other) const { return !(*this == Other); }

	private:
		friend class FTSTicker;
		std::weak_ptr<FElement> Element;
	};

	/** The engine's ticker, ticked once per frame on the game thread. */
	static FTSTicker& GetCoreTicker();

	FTSTicker();
	~FTSTicker();
	FTSTicker(const FTSTicker&) = delete;
	FTSTicker& operator=(const FTSTicker&) = delete;

	/**
	 * Registers a callback. Delay 0 runs it at every tick; a positive delay
	 * runs it each time that much time has gathered since it was added or
	 * last ran, and passes that gathered time. A delegate bound to an object
	 * that has died is removed without a call.
	 */
	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, const FTickerDelegate& InDelegate);

	/**
	 * Removes a callback; nothing for an empty or stale handle. From inside a
	 * tick the callback is not called again (a callback may remove itself).
	 * From another thread this waits for a callback that is running now.
	 */
	static void RemoveTicker(FDelegateHandle Handle);

	/** Runs the callbacks that are due. Call from one thread (the game thread for the core ticker). */
	void Tick(float DeltaTime);

	/** Registered callbacks, including ones waiting for the next tick. */
	int32 GetNumTickers() const;
	/** Registered callbacks with this debug name (tests check that a named callback was scheduled). */
	int32 CountTickersNamed(const TCHAR* InName) const;

private:
	std::shared_ptr<FState> State;
};

using FTicker = FTSTicker;

/** An object ticked by a ticker for its lifetime. */
class FTSTickerObjectBase
{
public:
	explicit FTSTickerObjectBase(float InDelay = 0.0f, FTSTicker& InTicker = FTSTicker::GetCoreTicker());
	virtual ~FTSTickerObjectBase();
	FTSTickerObjectBase(const FTSTickerObjectBase&) = delete;
	FTSTickerObjectBase& operator=(const FTSTickerObjectBase&) = delete;

	/** Return false to stop being ticked. */
	virtual bool Tick(float DeltaTime) = 0;

private:
	FTSTicker::FDelegateHandle TickHandle;
};
