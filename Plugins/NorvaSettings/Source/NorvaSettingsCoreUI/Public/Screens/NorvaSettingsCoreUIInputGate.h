#pragma once
// While framework screens are open the game's own input steps back and
// comes back afterwards, once per game instance: every player's stack
// reports a small state record, and the gate derives whether game input is
// blocked, what the viewport and the first player's controller do with
// input and the cursor, and when to give input back (waiting while another
// product's screens are still open). Two flavours: one drives the engine's
// input modes itself, one leaves routing to Common UI. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Engine/EngineBaseTypes.h"

class UGameInstance;
class ULocalPlayer;

/** What a stack reports for its player. */
struct FNorvaSettingsCoreUIStackInputState
{
	bool bAnyOpen = false;
	bool bBlocking = false;
	bool bShowCursor = false;
	bool bGamepad = false;
};

class FNorvaSettingsCoreUIInputGate
{
public:
	explicit FNorvaSettingsCoreUIInputGate(UGameInstance* InGameInstance) : GameInstance(InGameInstance) {}
	virtual ~FNorvaSettingsCoreUIInputGate();

	/** Keeps the record while the player has a screen open, else forgets the player; then updates. */
	virtual void SetPlayerState(ULocalPlayer* LocalPlayer, const FNorvaSettingsCoreUIStackInputState& State);
	virtual void RemovePlayer(ULocalPlayer* LocalPlayer);
	/** Forgets everyone and gives input back. */
	virtual void ResetGate() = 0;
	virtual bool IsGameInputBlocked() const { return bBlocked; }
	virtual bool HasOpenScreens() const { return States.Num() > 0; }
	bool IsHeldElsewhere() const { return bHeldElsewhere; }
	bool IsWaitingToGiveBack() const { return TickerHandle.IsValid(); }

protected:
	void Update();
	void StopTicker();
	/** The flavour's own take-over flag. */
	virtual bool HasTakenOver() const = 0;
	virtual void StartStep() = 0;
	virtual void ApplyStep() = 0;
	virtual void GiveBack() = 0;
	ULocalPlayer* GetFirstLocalPlayer() const;
	const FNorvaSettingsCoreUIStackInputState* FindFirstPlayerState() const;

	TWeakObjectPtr<UGameInstance> GameInstance;
	TMap<TWeakObjectPtr<ULocalPlayer>, FNorvaSettingsCoreUIStackInputState> States;
	bool bBlocked = false;
	bool bHeldElsewhere = false;
	FTSTicker::FDelegateHandle TickerHandle;

private:
	bool TickGiveBack(float DeltaSeconds);
};

/** Without Common UI: drives the engine's input modes, viewport capture and cursor itself. */
class FNorvaSettingsCoreUIViewportInputGate : public FNorvaSettingsCoreUIInputGate
{
public:
	using FNorvaSettingsCoreUIInputGate::FNorvaSettingsCoreUIInputGate;
	void ResetGate() override;

protected:
	bool HasTakenOver() const override { return bSaved; }
	void StartStep() override;
	void ApplyStep() override;
	void GiveBack() override;

private:
	void PutSavedViewportBack() const;
	void SetCursor(bool bShow) const;

	bool bSavedIgnoreInput = false;
	EMouseCaptureMode SavedCaptureMode = EMouseCaptureMode::CapturePermanently;
	EMouseLockMode SavedLockMode = EMouseLockMode::LockOnCapture;
	bool bSavedHideCursorDuringCapture = true;
	bool bSavedShowCursor = false;
	bool bSaved = false;
};

/** Under Common UI: leaves routing to it and only mends what it would get wrong. */
class FNorvaSettingsCoreUICommonUIInputGate : public FNorvaSettingsCoreUIInputGate
{
public:
	using FNorvaSettingsCoreUIInputGate::FNorvaSettingsCoreUIInputGate;
	void ResetGate() override;

protected:
	bool HasTakenOver() const override { return bOverridePushed; }
	void StartStep() override;
	void ApplyStep() override;
	void GiveBack() override;

private:
	bool bOverridePushed = false;
};
