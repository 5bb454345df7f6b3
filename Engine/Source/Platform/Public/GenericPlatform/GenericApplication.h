#pragma once
// The platform application: what the operating system tells the program
// (activation, messages), handed to one message handler (Slate); the mouse
// cursor; the state of the modifier keys.

#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Windows/WindowsPlatformTypes.h"

/** Which modifier keys are held, and whether caps lock is on. */
class FModifierKeysState
{
public:
	FModifierKeysState() = default;
	FModifierKeysState(const bool bInIsLeftShiftDown, const bool bInIsRightShiftDown, const bool bInIsLeftControlDown,
		const bool bInIsRightControlDown, const bool bInIsLeftAltDown, const bool bInIsRightAltDown,
		const bool bInIsLeftCommandDown, const bool bInIsRightCommandDown, const bool bInAreCapsLocked)
		: bIsLeftShiftDown(bInIsLeftShiftDown), bIsRightShiftDown(bInIsRightShiftDown),
		  bIsLeftControlDown(bInIsLeftControlDown), bIsRightControlDown(bInIsRightControlDown),
		  bIsLeftAltDown(bInIsLeftAltDown), bIsRightAltDown(bInIsRightAltDown),
		  bIsLeftCommandDown(bInIsLeftCommandDown), bIsRightCommandDown(bInIsRightCommandDown),
		  bAreCapsLocked(bInAreCapsLocked)
	{
	}

	bool IsShiftDown() const { return bIsLeftShiftDown || bIsRightShiftDown; }
	bool IsLeftShiftDown() const { return bIsLeftShiftDown; }
	bool IsRightShiftDown() const { return bIsRightShiftDown; }
	bool IsControlDown() const { return bIsLeftControlDown || bIsRightControlDown; }
	bool IsLeftControlDown() const { return bIsLeftControlDown; }
	bool IsRightControlDown() const { return bIsRightControlDown; }
	bool IsAltDown() const { return bIsLeftAltDown || bIsRightAltDown; }
	bool IsLeftAltDown() const { return bIsLeftAltDown; }
	bool IsRightAltDown() const { return bIsRightAltDown; }
	bool IsCommandDown() const { return bIsLeftCommandDown || bIsRightCommandDown; }
	bool IsLeftCommandDown() const { return bIsLeftCommandDown; }
	bool IsRightCommandDown() const { return bIsRightCommandDown; }
	bool AreCapsLocked() const { return bAreCapsLocked; }
	bool AnyModifiersDown() const { return IsShiftDown() || IsControlDown() || IsAltDown() || IsCommandDown(); }

private:
	bool bIsLeftShiftDown = false;
	bool bIsRightShiftDown = false;
	bool bIsLeftControlDown = false;
	bool bIsRightControlDown = false;
	bool bIsLeftAltDown = false;
	bool bIsRightAltDown = false;
	bool bIsLeftCommandDown = false;
	bool bIsRightCommandDown = false;
	bool bAreCapsLocked = false;
};

/** The shapes the mouse cursor takes; None hides it. */
namespace EMouseCursor
{
	enum Type : int32
	{
		None,
		Default,
		TextEditBeam,
		ResizeLeftRight,
		ResizeUpDown,
		ResizeSouthEast,
		ResizeSouthWest,
		CardinalCross,
		Crosshairs,
		Hand,
		GrabHand,
		GrabHandClosed,
		SlashedCircle,
		EyeDropper,
		Custom,
		TotalCursorCount
	};
}

/** The mouse cursor of the platform. */
class ICursor
{
public:
	virtual ~ICursor() = default;
	virtual FVector2D GetPosition() const = 0;
	virtual void SetPosition(const int32 X, const int32 Y) = 0;
	virtual EMouseCursor::Type GetType() const = 0;
	/** The shape shown; None hides the cursor. */
	virtual void SetType(const EMouseCursor::Type InNewCursor) = 0;
	/** Keeps the cursor inside Bounds; null frees it. */
	virtual void Lock(const RECT* const Bounds) = 0;
};

/** A cursor without a screen to draw on: it keeps its position, shape and clip rectangle. */
class FGenericCursor : public ICursor
{
public:
	FVector2D GetPosition() const override { return Position; }
	void SetPosition(const int32 X, const int32 Y) override;
	EMouseCursor::Type GetType() const override { return Type; }
	void SetType(const EMouseCursor::Type InNewCursor) override { Type = InNewCursor; }
	void Lock(const RECT* const Bounds) override;
	/** The clip rectangle while locked. */
	const TOptional<RECT>& GetLockBounds() const { return LockBounds; }

private:
	FVector2D Position;
	EMouseCursor::Type Type = EMouseCursor::Default;
	TOptional<RECT> LockBounds;
};

/** Receives what the platform application reports; Slate is one. */
class FGenericApplicationMessageHandler
{
public:
	virtual ~FGenericApplicationMessageHandler() = default;
	/** The application became active (true) or inactive; returns whether it was handled. */
	virtual bool OnApplicationActivationChanged(const bool /*IsActive*/) { return false; }
};

class GenericApplication
{
public:
	explicit GenericApplication(const TSharedPtr<ICursor>& InCursor = std::make_shared<FGenericCursor>())
		: Cursor(InCursor), MessageHandler(std::make_shared<FGenericApplicationMessageHandler>())
	{
	}
	virtual ~GenericApplication() = default;
	GenericApplication(const GenericApplication&) = delete;
	GenericApplication& operator=(const GenericApplication&) = delete;

	virtual void SetMessageHandler(const TSharedRef<FGenericApplicationMessageHandler>& InMessageHandler)
	{
		MessageHandler = InMessageHandler ? InMessageHandler : MakeShared<FGenericApplicationMessageHandler>();
	}
	TSharedRef<FGenericApplicationMessageHandler> GetMessageHandler() const { return MessageHandler; }

	/** Delivers what the operating system queued; messages here arrive as they happen. */
	virtual void PumpMessages(const float /*TimeDelta*/) {}
	virtual void Tick(const float /*TimeDelta*/) {}

	const TSharedPtr<ICursor> Cursor;

protected:
	TSharedRef<FGenericApplicationMessageHandler> MessageHandler;
};
