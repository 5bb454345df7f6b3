#pragma once
// Reflected types of ScreenStateTests.cpp.

#include "Display/NorvaSettingsScreenState.h"
#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "ScreenStateTestTypes.generated.h"

/** Which of the test subsystems the next game instance makes (none outside these tests). */
struct FScreenStateScenario
{
	bool bOpen = false;
	bool bSecondOpen = false;
	bool bStatic = false;
	bool bWrongReturn = false;
	bool bWithParameter = false;
	bool bWithout = false;
	/** What the well-formed functions answer. */
	bool bOpenAnswer = false;
	bool bSecondOpenAnswer = false;
	int32 Calls = 0;
	int32 WrongCalls = 0;
};
inline FScreenStateScenario GScenario;

UCLASS(Abstract)
class UScreenStateTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()
};

/** Offers the function as the user-interface module does. */
UCLASS()
class UScreenStateOpenSubsystem : public UScreenStateTestSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScenario.bOpen; }
	UFUNCTION(BlueprintPure)
	bool AreNorvaScreensOpen() const
	{
		++GScenario.Calls;
		return GScenario.bOpenAnswer;
	}
};

/** A second well-formed one, made after the first. */
UCLASS()
class UScreenStateSecondOpenSubsystem : public UScreenStateTestSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScenario.bSecondOpen; }
	UFUNCTION(BlueprintCallable)
	bool AreNorvaScreensOpen()
	{
		++GScenario.Calls;
		return GScenario.bSecondOpenAnswer;
	}
};

UCLASS()
class UScreenStateStaticSubsystem : public UScreenStateTestSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScenario.bStatic; }
	UFUNCTION(BlueprintCallable)
	static bool AreNorvaScreensOpen()
	{
		++GScenario.WrongCalls;
		return true;
	}
};

UCLASS()
class UScreenStateWrongReturnSubsystem : public UScreenStateTestSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScenario.bWrongReturn; }
	UFUNCTION(BlueprintCallable)
	int32 AreNorvaScreensOpen() const
	{
		++GScenario.WrongCalls;
		return 1;
	}
};

UCLASS()
class UScreenStateParameterSubsystem : public UScreenStateTestSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScenario.bWithParameter; }
	UFUNCTION(BlueprintCallable)
	bool AreNorvaScreensOpen(int32 PlayerIndex) const
	{
		++GScenario.WrongCalls;
		return PlayerIndex == 0;
	}
};

UCLASS()
class UScreenStateWithoutSubsystem : public UScreenStateTestSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScenario.bWithout; }
	UFUNCTION(BlueprintCallable)
	bool AreScreensOpen() const { return true; }
};
