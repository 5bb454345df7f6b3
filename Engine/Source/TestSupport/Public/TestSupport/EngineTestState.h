#pragma once
// The engine's process-wide state that tests change, put back as a fresh
// program has it. Tests of one program share it, so a fixture that starts an
// engine or sets machine facts calls this before and after.

namespace EngineTestState
{
/**
 * Every layer above Constructor taken off the engine's settings variables
 * (t.MaxFPS, r.VSync, r.ScreenPercentage, r.HDR.EnableHDROutput,
 * r.HDR.PaperWhite, r.HDR.Display.OverrideOSMaxLuminance, r.SetRes, the sg.*
 * groups, the anti-aliasing, upscaler, anisotropy, ray-tracing,
 * forward-shading and post-process quality variables) and the Constructor values back to the
 * registered defaults.
 */
void ResetEngineVariables();
/**
 * ResetEngineVariables; GSystemResolution, the counts of resolution requests, render
 * state recreations and game user settings calls back to
 * zero; the benchmark's answer, exclusive full screen, every RHI fact and
 * the game window back to their defaults; the record of force-feedback plays
 * emptied; the user-interface settings' scaling back to its defaults;
 * GIsEditor false, as in a game.
 */
void Reset();
} // namespace EngineTestState
